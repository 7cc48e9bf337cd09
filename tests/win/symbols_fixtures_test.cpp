// sextant-symbols --json on each fixture program, read back into the tables and checked with the
// expectations written by hand from the fixture's source (support/fixture_expectations.h): what
// the tool sees in the running program is what the program's source says.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "support/fixture_expectations.h"
#include "support/json_reader.h"
#include "support/tables_from_json.h"
#include "win/fixture_paths.h"
#include "win/symbols_tool_run.h"

namespace sextant::test {
namespace {

// The tables filled from the tool's output are left as a new start finds them.
class FilledTables : public ::testing::Test {
protected:
    void TearDown() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
    }
};

class SymbolsFixtures : public FilledTables, public ::testing::WithParamInterface<FixtureTables> {};
using SymbolsLibraries = FilledTables;

// Runs the tool on `program` and fills the tables from its JSON; fails the test when it cannot.
void LoadThroughTool(const std::string& program) {
    ToolResult r = RunTool("--json " + program);
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.err, "") << "a message the debugger would have shown";
    std::optional<JsonValue> parsed = JsonReader::parse(r.out);
    ASSERT_TRUE(parsed.has_value()) << r.out.substr(0, 300);
    std::string error;
    ASSERT_TRUE(TABLES_FROM_JSON(*parsed, error)) << error;
}

TEST_P(SymbolsFixtures, JsonTablesAreThoseOfTheSource) {
    const FixtureTables& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadThroughTool(c.program));
    const std::vector<uint8_t> bytes = file_bytes(FIXTURE_PATH(c.program));
    ASSERT_GT(bytes.size(), 0x200u) << c.program;
    // A program image is not relocated: it runs at the base its header asks for.
    c.expect({bytes, preferred_base_of(bytes), true});
}

TEST_F(SymbolsLibraries, ALibraryLoadedWithTheProgramFollowsItsTables) {
    ASSERT_NO_FATAL_FAILURE(LoadThroughTool("dllimport.exe"));
    const std::vector<uint8_t> exe = file_bytes(FIXTURE_PATH("dllimport.exe"));
    const std::vector<uint8_t> dll = file_bytes(FIXTURE_PATH("fixdll.dll"));
    ASSERT_GT(exe.size(), 0x200u);
    ASSERT_GT(dll.size(), 0x200u);
    // Nothing else in the process asks for the library's base, so it is mapped where it asks.
    expect_dllimport_tables({exe, preferred_base_of(exe), true}, {dll, preferred_base_of(dll)});
}

// A DWARF program and its DWARF library, read through the objdump.exe beside the tool: the
// program's own unit and the library's, their sources kept as the gcc back end's DWARF (kind 2).
TEST_F(SymbolsLibraries, ADwarfProgramAndItsLibraryAreReadThroughObjdump) {
    for (const char* program : {"dwarftypes.exe", "dwarftypes5.exe"}) {
        SCOPED_TRACE(program);
        ASSERT_NO_FATAL_FAILURE(LoadThroughTool(program));
        std::vector<std::string> procs;
        for (int32_t i = 1; i <= PROCNB; ++i) procs.push_back(PROC[i].NM);
        EXPECT_EQ(procs, (std::vector<std::string>{"NOTE", "SQUARE", "main", "TWICE"}));
        std::vector<std::string> sources;
        for (int32_t k = 0; k <= SOURCENB; ++k) {
            sources.push_back(SOURCE[k].substr(SOURCE[k].find_last_of("\\/") + 1));
            EXPECT_EQ(SRCCOMP[k], 2) << SOURCE[k];
        }
        EXPECT_EQ(sources, (std::vector<std::string>{"dwarftypes.bas", "dwarfdll.bas"}));
        int32_t armed = 0;
        for (int32_t i = 1; i <= LINENB; ++i) armed += PROC[RLINE[i].PX].NU != -1;
        EXPECT_GT(armed, 10);
        TABLES_PREDEFINED();
        TABLES_RESET();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SymbolsFixtures, ::testing::ValuesIn(FIXTURE_TABLES), fixture_case_name);

}  // namespace
}  // namespace sextant::test
