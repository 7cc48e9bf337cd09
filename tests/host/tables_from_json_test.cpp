// The tests' JSON-to-tables reader: the tables of each fixture written as JSON and read back
// give the same JSON and pass the fixture's hand-written expectations; broken JSON is refused
// with a reason.
#include <gtest/gtest.h>

#include <sstream>

#include "debuginfo/tables.h"
#include "debuginfo/tables_json.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"
#include "support/fixture_expectations.h"
#include "support/tables_from_json.h"

namespace sextant {
namespace {

using namespace testing;
using namespace test;

// Every case goes through the same global tables: TABLES_JSON writes them, TABLES_FROM_JSON fills
// them, and no test holds a copy except as text. The fixture suite loads a program, keeps its
// JSON, wipes the tables, reads the text back and writes again. The plain suite hands ReadBack
// JSON of its own and checks either the refusal or the filled entries and counters. The text has
// to be taken before the wipe, since it is then the only record of the loading.
std::string WrittenJson() {
    std::ostringstream out;
    TABLES_JSON(out);
    return out.str();
}

// Parses `text` and fills the tables from it; the reader's error, empty when it took it.
std::string ReadBack(const std::string& text) {
    std::optional<JsonValue> parsed = JsonReader::parse(text);
    // Text that does not parse never reaches the tables, and this reason matches none of the
    // refusals expected below, so a typing slip in a case cannot pass for one.
    if (!parsed) return "not JSON";
    std::string error;
    bool ok = TABLES_FROM_JSON(*parsed, error);
    // Callers see only the string, so a failure without a reason would look like success to them.
    EXPECT_EQ(ok, error.empty()) << error;
    return error;
}

class TablesFromJsonFixtures : public LoaderTest, public ::testing::WithParamInterface<FixtureTables> {};

TEST_P(TablesFromJsonFixtures, ReadBackTablesWriteTheSameJsonAndMatchTheSource) {
    auto image = fixture_image(GetParam().program);
    ASSERT_TRUE(image);
    const std::vector<uint8_t> bytes = fixture_bytes(GetParam().program);
    load(*image, 0, GetParam().program);
    const std::string loaded = WrittenJson();

    // Wiped first, so that nothing left by the loader passes for read back.
    TABLES_RESET();
    // The comma operator makes the three assignments one loop body. Entries above 200 are not
    // touched, so a larger fixture needs a higher bound.
    for (int32_t i = 1; i <= 200; ++i) PROC[i] = TPROC{}, RLINE[i] = TLINE{}, CUDT[i] = TCUDT{};
    ASSERT_EQ(ReadBack(loaded), "");
    // Equal text cannot show a mistake that writing and reading share; the expectations that
    // follow look at the tables themselves.
    EXPECT_EQ(WrittenJson(), loaded);
    GetParam().expect({bytes, image->base()});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TablesFromJsonFixtures, ::testing::ValuesIn(FIXTURE_TABLES),
                         fixture_case_name);

class TablesFromJson : public LoaderTest {};

TEST_F(TablesFromJson, RefusesJsonThatIsNotTheTablesShape) {
    const std::string sections = R"("lines":[],"vars":[],"types":[],"fields":[],"arrays":[],"sources":[])";
    // A complete entry, so that the case with line index 0 gets past the procedures and is refused
    // for its line.
    const std::string proc =
        R"({"i":1,"NM":"MAIN","DB":4096,"FN":4100,"ED":4104,"SR":0,"NU":1,"VR":3001,"RV":1,"PT":0,"ST":1})";
    struct Case {
        std::string json;
        std::string error;  // a part of the reason
    };
    // An object in place of the procs array gives the same reason as no procs at all. In the
    // arrays, DM 2 comes with the single pair [0,3], and [0] is half a pair. Type 5 lies below 17,
    // the first index the writer lists.
    const Case cases[] = {
        {"[]", "not an object"},
        {"{" + sections + "}", "no section procs"},
        {R"({"procs":{},)" + sections + "}", "no section procs"},
        {R"({"procs":[{"i":1,"NM":"MAIN"}],)" + sections + "}", "procs: field DB"},
        {R"({"procs":[{"i":1,"NM":7,"DB":0,"FN":0,"ED":0,"SR":0,"NU":1,"VR":3001,"RV":1,"PT":0,"ST":1}],)" +
             sections + "}",
         "procs: field NM"},
        {R"({"procs":[)" + proc + R"(],"lines":[{"i":0,"AD":4096,"NU":1,"SV":85,"PX":1,"SX":0}],)" +
             R"("vars":[],"types":[],"fields":[],"arrays":[],"sources":[]})",
         "lines: index 0 out of range"},
        {R"({"procs":[],"lines":[],"vars":[],"types":[],"fields":[],)" +
             std::string(R"("arrays":[{"i":1,"DM":2,"NLU":[[0,3]]}],"sources":[]})"),
         "arrays: array 1: bounds of 1 dimensions for DM 2"},
        {R"({"procs":[],"lines":[],"vars":[],"types":[],"fields":[],)" +
             std::string(R"("arrays":[{"i":1,"DM":1,"NLU":[[0]]}],"sources":[]})"),
         "arrays: array 1: a bound pair"},
        {R"({"procs":[],"lines":[],"vars":[],"types":[{"i":5,"NM":"T","LB":0,"UB":0,"LG":4,"EN":0}],)" +
             std::string(R"("fields":[],"arrays":[],"sources":[]})"),
         "types: index 5 out of range"},
    };
    for (const Case& c : cases) {
        const std::string error = ReadBack(c.json);
        // Accepted JSON gives an empty error, in which no part is found, so it fails here too.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\ngave: " << error;
    }
}

// Addresses above 2 GiB come unsigned in the JSON and stay the same 32 bits in the tables.
TEST_F(TablesFromJson, KeepsHighAbsoluteAddressesAndFillsTheCounters) {
    const std::string json =
        R"({"procs":[{"i":1,"NM":"main","DB":2147487744,"FN":2147487760,"ED":2147487770,"SR":0,"NU":1,)"
        R"("VR":3001,"RV":1,"PT":0,"ST":1}],"lines":[{"i":1,"AD":2147487744,"NU":1,"SV":85,"PX":1,"SX":0}],)"
        R"("vars":[{"i":1,"NM":"G","TYP":1,"ADR":4026531840,"MEM":2,"ARR":0,"PT":0},)"
        R"({"i":3001,"NM":"L","TYP":1,"ADR":-8,"MEM":1,"ARR":0,"PT":0}],"types":[],"fields":[],)"
        R"("arrays":[],"sources":[{"i":0,"path":"z:\\a.bas","SRCCOMP":0}]})";
    ASSERT_EQ(ReadBack(json), "");
    EXPECT_EQ(PROCNB, 1);
    EXPECT_EQ(LINENB, 1);
    EXPECT_EQ(VRBGBL, 1);
    EXPECT_EQ(VRBLOC, 3001);
    // Sources count from 0, so 0 means one source; empty tables have -1.
    EXPECT_EQ(SOURCENB, 0);
    EXPECT_EQ(PROC[1].DB, 0x80001000u);
    // ADR is signed: 4026531840 is held as -268435456, and the cast gives the address back.
    EXPECT_EQ(static_cast<uint32_t>(VRB[1].ADR), 0xF0000000u);
    EXPECT_EQ(VRB[3001].ADR, -8);
    // The JSON has no procedure 2. The reader sets its VR to one past the last local, 3001 + 1,
    // which closes the range of procedure 1.
    EXPECT_EQ(PROC[2].VR, 3002u) << "the last procedure's variables end with the locals";
    EXPECT_EQ(SOURCE[0], "z:\\a.bas");
    EXPECT_EQ(UDT[TYPE_INTEGER].NM, "Integer") << "the predefined types are there";
}

}  // namespace
}  // namespace sextant
