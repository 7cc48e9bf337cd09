// sextant-symbols --json on each fixture program, read back into the tables and checked with the
// expectations written by hand from the fixture's source (support/fixture_expectations.h): what
// the tool sees in the running program is what the program's source says.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fixture_expectations.h"
#include "support/json_reader.h"
#include "support/tables_from_json.h"
#include "win/fixture_paths.h"
#include "win/symbols_tool_run.h"

namespace sextant::test {
namespace {

struct FixtureCase {
    const char* program;
    void (*expect)(const LoadedFile&);
};

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SymbolsFixtures : public ::testing::TestWithParam<FixtureCase> {
protected:
    void TearDown() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
    }
};

TEST_P(SymbolsFixtures, JsonTablesAreThoseOfTheSource) {
    const FixtureCase& c = GetParam();
    ToolResult r = RunTool(std::string("--json ") + c.program);
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_code, 0u) << r.err;
    EXPECT_EQ(r.err, "") << "a message the debugger would have shown";
    std::optional<JsonValue> parsed = JsonReader::parse(r.out);
    ASSERT_TRUE(parsed.has_value()) << r.out.substr(0, 300);
    std::string error;
    ASSERT_TRUE(TABLES_FROM_JSON(*parsed, error)) << error;
    const std::vector<uint8_t> bytes = FileBytes(FIXTURE_PATH(c.program));
    ASSERT_GT(bytes.size(), 0x200u) << c.program;
    // A program image is not relocated: it runs at the base its header asks for.
    c.expect({bytes, preferred_base_of(bytes)});
}

const FixtureCase FIXTURES[] = {
    {"demo.exe", expect_demo_tables},
    {"procs.exe", expect_procs_tables},
    {"records.exe", expect_records_tables},
    {"modules.exe", expect_modules_tables},
    // fixdll.dll is loaded by the program after its first line: the tool has not seen it yet.
    {"dllhost.exe", expect_dllhost_tables},
    {"gcc12.exe", expect_gcc12_tables},
    {"gcc4.exe", expect_gcc4_tables},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, SymbolsFixtures, ::testing::ValuesIn(FIXTURES),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                             std::string name = info.param.program;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace sextant::test
