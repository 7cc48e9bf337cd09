// sextant-symbols driving the real engine: --steps traces a run stop by stop as "Next step" shows
// it, --run loads the libraries a program loads late, and --timeout ends a program that would
// keep the tool waiting. The expected stops are read from each fixture's .bas.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "win/fixture_paths.h"
#include "win/gccflow_stops.h"
#include "win/symbols_tool_run.h"

namespace sextant::test {
namespace {

struct Stop {
    std::string src;
    int64_t line = 0;
    std::string proc;
    bool operator==(const Stop& o) const { return src == o.src && line == o.line && proc == o.proc; }
};

std::ostream& operator<<(std::ostream& out, const Stop& s) {
    return out << s.src << ":" << s.line << " " << s.proc;
}

// The "steps" of the tool's JSON, and the threads they name.
std::vector<Stop> JsonSteps(const JsonValue& v, std::set<int64_t>& threads) {
    std::vector<Stop> stops;
    const JsonValue* steps = v.find("steps");
    if (!steps) return stops;
    for (const JsonValue& s : steps->items) {
        stops.push_back({s.find("src")->text, s.find("line")->integer(), s.find("proc")->text});
        threads.insert(s.find("thread")->integer());
    }
    return stops;
}

// The "Steps (K)" section of the text listing: tab-separated number, file, line, procedure, thread.
std::vector<Stop> TextSteps(const std::string& out, size_t& announced) {
    std::vector<Stop> stops;
    std::istringstream in(out);
    std::string line;
    announced = 0;
    while (std::getline(in, line) && line.rfind("Steps (", 0) != 0) {
    }
    if (line.rfind("Steps (", 0) == 0) announced = std::stoul(line.substr(7));
    for (size_t k = 1; k <= announced && std::getline(in, line); ++k) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream row(line.substr(2));
        for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
        if (fields.size() != 5 || fields[0] != std::to_string(k)) break;
        stops.push_back({fields[1], std::stoll(fields[2]), fields[3]});
    }
    return stops;
}

TEST(SymbolsSteps, DemoStopsOnEachStatementAsItsSourceRunsThem) {
    std::optional<JsonValue> parsed;
    ASSERT_TRUE(ToolJson("--json --steps 1000 demo.exe", parsed));
    std::set<int64_t> threads;
    std::vector<Stop> stops = JsonSteps(*parsed, threads);

    // demo.bas: the two Dim lines, the message, the For, five turns of Square's call (its Dim,
    // assignment, Return and End Function) and Next, ShowTotal's Print and End Sub, the last Print.
    std::vector<Stop> want = {{"demo.bas", 19, "main"},
                              {"demo.bas", 20, "main"},
                              {"demo.bas", 22, "main"},
                              {"demo.bas", 23, "main"}};
    for (int turn = 1; turn <= 5; ++turn) {
        want.push_back({"demo.bas", 24, "main"});
        for (int line = 10; line <= 13; ++line) want.push_back({"demo.bas", line, "SQUARE"});
        want.push_back({"demo.bas", 25, "main"});
    }
    want.insert(want.end(), {{"demo.bas", 26, "main"},
                             {"demo.bas", 16, "SHOWTOTAL"},
                             {"demo.bas", 17, "SHOWTOTAL"},
                             {"demo.bas", 27, "main"}});
    EXPECT_EQ(stops, want);
    ASSERT_EQ(threads.size(), 1u) << "one thread runs demo";
    EXPECT_NE(*threads.begin(), 0);
    // The tables are printed beside the steps.
    ASSERT_NE(parsed->find("procs"), nullptr);
    EXPECT_NE(Named(*parsed->find("procs"), "SQUARE"), nullptr);
}

// The gcc back end's layout (headers numbered by continuation, a For whose Next lands before its
// body) traced by the tool stops on every line the .bas runs, main's first statement first, with
// stabs and with the DWARF of -gdwarf-2 and of -g.
TEST(SymbolsSteps, GccLayoutStopsOnEveryLineInTheOrderItRuns) {
    std::vector<Stop> want = {{"gccflow.bas", 40, "main"}};
    for (const gccflow::Stop& s : gccflow::ExpectedStops()) want.push_back({"gccflow.bas", s.nu, s.proc});
    for (const char* program : {"gccflow.exe", "gccflow_dwarf.exe", "gccflow_dwarf5.exe"}) {
        SCOPED_TRACE(program);
        std::optional<JsonValue> parsed;
        ASSERT_TRUE(ToolJson(std::string("--json --steps 1000 ") + program, parsed));
        std::set<int64_t> threads;
        EXPECT_EQ(JsonSteps(*parsed, threads), want);
    }
}

TEST(SymbolsSteps, ModulesStepsAcrossSourcesAndStopsAfterTheStepsAsked) {
    ToolResult r = RunTool("--steps 14 modules.exe");
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_NE(r.out.find("Stopped after 14 steps; the program was ended"), std::string::npos) << r.out;
    size_t announced = 0;
    std::vector<Stop> stops = TextSteps(r.out, announced);
    // modpart's module-level code runs before main; Corners returns at its first If; Doubled is
    // the include file's own procedure; Record runs twice. The first line and one stop a step.
    const std::vector<Stop> want = {
        {"modpart.bas", 19, "{MODLEVEL}"}, {"modules.bas", 10, "main"},   {"modules.bas", 11, "main"},
        {"modules.bas", 13, "main"},       {"modules.bas", 14, "main"},   {"modpart.bas", 9, "CORNERS"},
        {"modpart.bas", 12, "CORNERS"},    {"modules.bas", 15, "main"},   {"shapes.bi", 17, "DOUBLED"},
        {"shapes.bi", 18, "DOUBLED"},      {"modules.bas", 16, "main"},   {"modpart.bas", 15, "RECORD"},
        {"modpart.bas", 16, "RECORD"},     {"modpart.bas", 17, "RECORD"}, {"modules.bas", 17, "main"},
    };
    EXPECT_EQ(announced, want.size());
    EXPECT_EQ(stops, want);
}

TEST(SymbolsSteps, RunLoadsTheLibraryTheProgramLoadsAfterItsFirstLine) {
    ToolResult first = RunTool("--json dllhost.exe");
    ToolResult run = RunTool("--json --run dllhost.exe");
    ASSERT_TRUE(first.started && run.started);
    ASSERT_EQ(first.exit_code, 0u) << first.err;
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    std::optional<JsonValue> before = JsonReader::parse(first.out), after = JsonReader::parse(run.out);
    ASSERT_TRUE(before.has_value() && after.has_value());

    const JsonValue &procs = *after->find("procs"), &sources = *after->find("sources");
    EXPECT_EQ(Named(*before->find("procs"), "ADDNUMBERS"), nullptr)
        << "fixdll is loaded after the first line";
    EXPECT_EQ(before->find("sources")->items.size(), 1u);
    ASSERT_EQ(sources.items.size(), 2u);
    const std::string dll_source = sources.items[1].find("path")->text;
    EXPECT_TRUE(SAME_PATH(dll_source.substr(dll_source.size() - 11), "\\fixdll.bas")) << dll_source;
    // Loaded, unloaded and loaded again: its procedures are held once, at the library's addresses.
    for (const char* name : {"ADDNUMBERS", "GREET"}) {
        int found = 0;
        for (const JsonValue& p : procs.items) found += p.find("NM")->text == name;
        EXPECT_EQ(found, 1) << name;
        const JsonValue* p = Named(procs, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->find("SR")->integer(), 1) << name;
        EXPECT_GT(p->find("DB")->integer(), Named(procs, "main")->find("ED")->integer()) << name;
    }
    EXPECT_EQ(Named(procs, "main")->find("NU")->integer(),
              Named(*before->find("procs"), "main")->find("NU")->integer());

    ToolResult text = RunTool("--run dllhost.exe");
    EXPECT_EQ(text.exit_code, 0u) << text.err;
    EXPECT_NE(text.out.find("The program ended (exit code 0x00000000)"), std::string::npos)
        << text.out.substr(0, 300);
}

TEST(SymbolsSteps, RunEndsAProgramWhoseThreadsReachLinesSideBySide) {
    // Two workers and main reach lines in turns: none of them is left waiting for a command.
    ToolResult r = RunTool("--run --timeout 30 threads.exe");
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_NE(r.out.find("The program ended (exit code 0x00000000)"), std::string::npos)
        << r.out.substr(0, 300);
}

TEST(SymbolsSteps, TheTimeLimitKillsAProgramThatKeepsTheToolWaiting) {
    struct Case {
        std::string arguments, program, when;
    };
    const Case cases[] = {
        // Nothing of it ever stops: no line information.
        {"--steps 5 --timeout 2", "nolines.exe", "before any line"},
        // Its loop runs for five minutes when given an argument.
        {"--run --timeout 2", "engine_loop.exe", "before its end"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunTool(c.arguments + " " + c.program + " forever");
        ASSERT_TRUE(r.started) << c.arguments;
        EXPECT_EQ(r.exit_code, 1u) << c.arguments << "\n" << r.err;
        const std::string message =
            "Time limit: " + FIXTURE_PATH(c.program) + " was killed after 2 s, " + c.when;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("Killed at the time limit of 2 s"), std::string::npos) << r.out.substr(0, 300);
    }
}

}  // namespace
}  // namespace sextant::test
