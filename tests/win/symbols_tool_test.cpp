// sextant-symbols.exe run as a user runs it: refusals of files it cannot debug, the fixed shape
// of its JSON output, the text listing and the benchmark figures.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <set>
#include <sstream>

#include "support/json_reader.h"
#include "win/fixture_paths.h"
#include "win/symbols_tool_run.h"

namespace sextant::test {
namespace {

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(SymbolsTool, RefusesWhatItCannotDebugWithOneLineAndCode2) {
    std::string text = TEMP_PATH("notes.exe"), pe64 = TEMP_PATH("sixtyfour.exe"),
                dll64 = TEMP_PATH("sixtyfour.dll");
    std::ofstream(text, std::ios::binary) << "just some text\r\n";
    // A 64-bit image reduced to its headers, as the binary-type test builds it; the library has
    // the DLL flag among its characteristics.
    for (uint16_t characteristics : {0x22, 0x2022}) {
        std::vector<uint8_t> pe(1024, 0);
        auto put = [&](size_t at, uint64_t v, int bytes) {
            for (int b = 0; b < bytes; ++b) pe[at + b] = uint8_t(v >> (8 * b));
        };
        put(0, 'M' | ('Z' << 8), 2), put(0x3C, 0x80, 4), put(0x80, 'P' | ('E' << 8), 2);
        put(0x84, 0x8664, 2), put(0x94, 240, 2), put(0x96, characteristics, 2), put(0x98, 0x20B, 2);
        put(0x98 + 16, 0x1000, 4), put(0x98 + 24, 0x140000000ULL, 8), put(0x98 + 32, 0x1000, 4);
        put(0x98 + 36, 0x200, 4), put(0x98 + 40, 6, 2), put(0x98 + 48, 6, 2), put(0x98 + 56, 0x2000, 4);
        put(0x98 + 60, 0x200, 4), put(0x98 + 68, 3, 2), put(0x98 + 72, 0x100000, 8),
            put(0x98 + 80, 0x1000, 8);
        put(0x98 + 88, 0x100000, 8), put(0x98 + 96, 0x1000, 8), put(0x98 + 108, 16, 4);
        std::ofstream(characteristics == 0x22 ? pe64 : dll64, std::ios::binary)
            .write(reinterpret_cast<const char*>(pe.data()), pe.size());
    }
    struct Case {
        std::string arguments;
        std::string message;  // a part of the one error line
    };
    const Case cases[] = {
        {"\"" + FIXTURE_PATH("no_such_program.exe") + "\"",
         "No file or " + FIXTURE_PATH("no_such_program.exe") + " doesn't exist"},
        {"\"" + text + "\"", "is not a 32-bit Windows executable"},
        {"--json \"" + FIXTURE_PATH("fixdll.dll") + "\"",
         FIXTURE_PATH("fixdll.dll") + " is a library (DLL): a library is loaded by a program"},
        {"--steps 3 fixdll.dll", "fixdll.dll is a library (DLL)"},
        {"\"" + pe64 + "\"", pe64 + " can not be used for debugging 64bit exe..."},
        {"--run \"" + dll64 + "\"", dll64 + " is a 64-bit library (DLL)"},
        {"\"" + FIXTURE_DIR() + ".\"", "is not a 32-bit Windows executable"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunTool(c.arguments);
        ASSERT_TRUE(r.started) << c.arguments;
        EXPECT_EQ(r.exit_code, 2u) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Options without their number, a limit of nothing, a benchmark of a run: the usage.
    for (const char* wrong :
         {"", "--steps", "--steps x demo.exe", "--timeout 0 demo.exe", "--bench --run demo.exe"}) {
        ToolResult usage = RunTool(wrong);
        EXPECT_EQ(usage.exit_code, 2u) << wrong;
        EXPECT_NE(usage.err.find("usage: sextant-symbols"), std::string::npos) << wrong << "\n" << usage.err;
        EXPECT_TRUE(usage.out.empty()) << wrong;
    }
    for (const std::string& file : {text, pe64, dll64}) DeleteFileA(file.c_str());
}

// Every section and entry of the JSON carries exactly the fixed field names, integers as
// integers and names as strings.
void ExpectFixedShape(const JsonValue& v) {
    ASSERT_EQ(v.kind, JsonValue::Kind::object);
    ASSERT_EQ(v.keys(), TABLE_JSON_SECTIONS());
    const std::set<std::string> strings = {"NM", "path"};
    for (const auto& [section, entries] : v.fields) {
        ASSERT_EQ(entries.kind, JsonValue::Kind::array) << section;
        for (const JsonValue& e : entries.items) {
            ASSERT_EQ(e.keys(), TABLE_JSON_KEYS().at(section)) << section;
            for (const auto& [key, field] : e.fields) {
                if (strings.count(key))
                    EXPECT_EQ(field.kind, JsonValue::Kind::string) << section << "." << key;
                else if (key == "NLU")
                    EXPECT_EQ(field.kind, JsonValue::Kind::array);
                else
                    EXPECT_TRUE(field.is_integer()) << section << "." << key << " = " << field.text;
            }
        }
    }
}

TEST(SymbolsTool, JsonOfTheDemoHasTheFixedShapeAndItsProgram) {
    std::optional<JsonValue> parsed;
    ASSERT_TRUE(ToolJson("--json demo.exe", parsed));
    ExpectFixedShape(*parsed);
    const JsonValue& procs = *parsed->find("procs");
    const JsonValue& lines = *parsed->find("lines");
    const JsonValue& sources = *parsed->find("sources");
    ASSERT_FALSE(procs.items.empty());
    ASSERT_FALSE(lines.items.empty());
    ASSERT_EQ(sources.items.size(), 1u);
    const std::string source = sources.items[0].find("path")->text;
    EXPECT_TRUE(SAME_PATH(source.substr(source.size() - 14), "\\demo\\demo.bas")) << source;
    for (const char* name : {"SQUARE", "SHOWTOTAL", "main"}) EXPECT_NE(Named(procs, name), nullptr) << name;
    // As in the debugger once the program is loaded, main carries the line of its first
    // statement (demo.bas 19, "Dim i As Integer"), the first line entry above its start, not
    // its header's number.
    const JsonValue* main = Named(procs, "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->find("NU")->integer(), 19);
    const JsonValue* above = nullptr;
    for (const JsonValue& line : lines.items)
        if (!above && line.find("AD")->integer() > main->find("DB")->integer()) above = &line;
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(main->find("NU")->integer(), above->find("NU")->integer());
    const JsonValue* total = Named(*parsed->find("vars"), "TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->find("MEM")->integer(), 2);
    EXPECT_EQ(total->find("i")->integer(), 1);

    // Each line lies in the procedure it names, in the image at 0x400000.
    for (const JsonValue& line : lines.items) {
        int64_t px = line.find("PX")->integer(), ad = line.find("AD")->integer();
        ASSERT_GE(px, 1);
        ASSERT_LE(px, int64_t(procs.items.size()));
        const JsonValue& proc = procs.items[px - 1];
        EXPECT_GE(ad, proc.find("DB")->integer()) << "line " << line.find("i")->integer();
        EXPECT_LT(ad, proc.find("ED")->integer()) << "line " << line.find("i")->integer();
        EXPECT_EQ(line.find("SX")->integer(), 0);
        EXPECT_NE(line.find("SV")->integer(), 0xCC);
    }
}

TEST(SymbolsTool, TextListingSaysWhereItStopped) {
    ToolResult r = RunTool("demo.exe");
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    for (const char* expected :
         {"Stopped on the first line at 00401", "Procedures (3)", "SQUARE", "Sources (1)"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << " in\n" << r.out;

    // A program without line information is not run to its end: nothing would stop it.
    ToolResult none = RunTool("fbc.exe");
    ASSERT_TRUE(none.started);
    EXPECT_EQ(none.exit_code, 0u) << none.err;
    EXPECT_NE(none.out.find("No line to stop on"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("Lines (0)"), std::string::npos) << none.out;
}

TEST(SymbolsTool, BenchPrintsTheLoadingAndTheBareReadFigures) {
    ToolResult r = RunTool("--bench demo.exe");
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    for (const char* name : {"stabs_load_ms", "stabs_bare_read_ms"}) {
        std::string prefix = std::string("bench: ") + name + " ";
        size_t at = r.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << name << " in\n" << r.out;
        std::istringstream figure(r.out.substr(at + prefix.size()));
        double value = -1;
        std::string unit;
        figure >> value >> unit;
        EXPECT_GT(value, 0.0) << name;
        EXPECT_EQ(unit, "ms") << name;
    }
}

}  // namespace
}  // namespace sextant::test
