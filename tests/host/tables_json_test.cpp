// The JSON and text writing of the tables: the fixed shape, number forms, string escaping, and
// counters beyond a table's capacity.
#include <gtest/gtest.h>

#include <sstream>

#include "debuginfo/tables.h"
#include "debuginfo/tables_json.h"
#include "support/json_reader.h"

namespace sextant {
namespace {

using test::JsonReader;
using test::JsonValue;

// These tests fill the global tables by hand, write them out and look at the result. An entry
// alone is not enough: the counter of its table must also reach it, so the tests set both. Most
// then go through Written, which parses the JSON into values, while the capacity test and the
// listing test search the raw text. The tables outlive each test, so set-up resets them and
// tear-down also clears the slots used here.
class TablesJson : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
    }
    // Leaves the entries these tests fill as a fresh start would have them.
    void TearDown() override {
        TABLES_RESET();
        PROC[1] = TPROC{};
        // Has to follow the assignment of TPROC{}, which overwrites the start value that the reset
        // gave; the locals of the first procedure begin here.
        PROC[1].VR = VLOCFIRST;
        RLINE[1] = TLINE{};
        VRB[1] = VRB[3001] = TVRB{};
        // The name is the only field a test here sets in slot 17, so the rest of the slot is left
        // alone.
        UDT[17].NM.clear();
        UDT[20] = TUDT{};
        CUDT[1] = TCUDT{};
        ARR[1] = TARR{};
        SOURCE[0].clear();
        SRCCOMP[0] = 0;
    }
    static JsonValue Written() {
        std::ostringstream out;
        TABLES_JSON(out);
        std::optional<JsonValue> v = JsonReader::parse(out.str());
        // ASSERT_TRUE cannot be used in a function that returns a value. After a failure the
        // caller gets a default JsonValue, and the message is cut to 400 characters.
        EXPECT_TRUE(v.has_value()) << out.str().substr(0, 400);
        return v.value_or(JsonValue{});
    }
};

TEST_F(TablesJson, EmptyTablesGiveEverySectionEmpty) {
    JsonValue v = Written();
    ASSERT_EQ(v.kind, JsonValue::Kind::object);
    // The whole list is compared, so an extra section fails as well as a missing one.
    EXPECT_EQ(v.keys(), test::TABLE_JSON_SECTIONS());
    for (const auto& [name, section] : v.fields) {
        EXPECT_EQ(section.kind, JsonValue::Kind::array) << name;
        EXPECT_TRUE(section.items.empty()) << name;
    }
}

TEST_F(TablesJson, EntriesCarryTheirFieldsInOrderWithUnsignedAddresses) {
    PROCNB = 1;
    PROC[1].NM = "SQUARE";
    PROC[1].DB = 0xFFFFFFF0;
    PROC[1].FN = 0x401020;
    PROC[1].ED = 0x401030;
    PROC[1].NU = -1;
    PROC[1].VR = 3001;
    PROC[1].RV = 1;
    PROC[1].ST = 1;
    LINENB = 1;
    RLINE[1] = TLINE{0x80000000u, 10, 0x8B, 1, 0, 0, 0};
    VRBGBL = 1;
    // ADR holds both addresses and frame offsets in a signed field. 0x80000010 is negative there
    // and must come out as 2147483664, while the -8 of the local below must stay -8; MEM tells the
    // writer which form to use.
    VRB[1] = TVRB{"TOTAL", 1, static_cast<int32_t>(0x80000010u), MEM_SHARED, 0, 0};
    VRBLOC = 3001;
    VRB[3001] = TVRB{"RESULT", 1, -8, MEM_LOCAL, 0, 0};
    // The counter is the highest slot, not a number of types: slots 17 to 19 have no name and are
    // left out, so one type is written.
    UDTMAX = 20;
    UDT[20].NM = "PNT";
    UDT[20].LB = 1;
    UDT[20].UB = 1;
    UDT[20].LG = 8;
    CUDTNB = 1;
    CUDT[1] = TCUDT{"X", TYPE_BITFIELD, 4, 3, 5, 0, 0};
    ARRNB = 1;
    ARR[1].DM = 2;
    ARR[1].NLU[0] = TNLU{-3, 3};
    ARR[1].NLU[1] = TNLU{0, 9};
    SOURCENB = 0;
    SOURCE[0] = "z:\\work\\demo.bas";
    SRCCOMP[0] = 1;

    JsonValue v = Written();
    for (const std::string& section : test::TABLE_JSON_SECTIONS()) {
        const JsonValue* s = v.find(section);
        // Stops the test here, as the pointer is dereferenced next.
        ASSERT_NE(s, nullptr) << section;
        ASSERT_EQ(s->items.size(), section == "vars" ? 2u : 1u) << section;
        for (const JsonValue& item : s->items)
            EXPECT_EQ(item.keys(), test::TABLE_JSON_KEYS().at(section)) << section;
    }
    const JsonValue& proc = v.find("procs")->items[0];
    EXPECT_EQ(proc.find("NM")->text, "SQUARE");
    // 0xFFFFFFF0 read as unsigned; as a signed number it would be -16. NU in the same entry keeps
    // its sign.
    EXPECT_EQ(proc.find("DB")->integer(), 4294967280);
    EXPECT_EQ(proc.find("NU")->integer(), -1);
    EXPECT_EQ(v.find("lines")->items[0].find("AD")->integer(), 2147483648);
    EXPECT_EQ(v.find("lines")->items[0].find("SV")->integer(), 0x8B);
    const JsonValue& vars = *v.find("vars");
    EXPECT_EQ(vars.items[0].find("i")->integer(), 1);
    EXPECT_EQ(vars.items[0].find("ADR")->integer(), 2147483664);  // an address: unsigned
    EXPECT_EQ(vars.items[1].find("i")->integer(), 3001);
    EXPECT_EQ(vars.items[1].find("ADR")->integer(), -8);  // a frame offset: signed
    EXPECT_EQ(v.find("types")->items[0].find("i")->integer(), 20);
    EXPECT_EQ(v.find("fields")->items[0].find("TYP")->integer(), 80000);
    const JsonValue& nlu = *v.find("arrays")->items[0].find("NLU");
    ASSERT_EQ(nlu.items.size(), 2u);
    EXPECT_EQ(nlu.items[0].items[0].integer(), -3);
    EXPECT_EQ(nlu.items[1].items[1].integer(), 9);
    EXPECT_EQ(v.find("sources")->items[0].find("path")->text, "z:\\work\\demo.bas");
    EXPECT_EQ(v.find("sources")->items[0].find("i")->integer(), 0);
}

TEST_F(TablesJson, OnlyNamedTypesFrom17AreListed) {
    // Slot 21 is within the counter but has no name, so it is skipped like 18 and 19. The
    // predefined types below 17 have names and are still not listed.
    UDTMAX = 21;
    UDT[17].NM = "basic";
    UDT[20].NM = "PNT";
    JsonValue v = Written();
    const JsonValue& types = *v.find("types");
    ASSERT_EQ(types.items.size(), 2u);
    EXPECT_EQ(types.items[0].find("i")->integer(), 17);
    EXPECT_EQ(types.items[1].find("i")->integer(), 20);
}

TEST(JsonString, EscapesEveryByteSoTheTextReadsBack) {
    // The string with a NUL gives its length, 3 + 1 + 4 = 8, because construction from the bare
    // literal would stop at the NUL.
    const std::string cases[] = {
        "plain",
        "",
        "quote\" back\\slash",
        "line\r\nend\ttab",
        std::string("nul\0byte", 8),
        "\x01\x1F\x7F",
        "caf\xE9 \xFF\x80",
    };
    for (const std::string& text : cases) {
        std::string literal = JSON_STRING(text);
        // Stricter than JSON itself, which allows 0x7F and non-ASCII characters unescaped: the
        // literal must be printable ASCII throughout.
        for (unsigned char c : literal) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte in " << literal;
        std::optional<JsonValue> v = JsonReader::parse(literal);
        ASSERT_TRUE(v.has_value()) << literal;
        // Each byte must come back as one byte: 0xE9 as itself, not as a two-byte UTF-8 sequence.
        EXPECT_EQ(v->text, text) << literal;
    }
}

TEST_F(TablesJson, CountersBeyondCapacityStopAtTheTableEnd) {
    PROCNB = PROCMAX + 50;
    LINENB = LINEMAX + 50;
    // Globals and locals share VRB. The globals must stop at VGBLMAX and the locals at VRBMAX, so
    // that together they give VRBMAX entries with none written twice.
    VRBGBL = VGBLMAX + 50;
    VRBLOC = VRBMAX + 50;
    UDTMAX = TYPEMAX + 50;
    CUDTNB = CUDTMAX + 50;
    ARRNB = 1;
    ARR[1].DM = 99;  // more dimensions than are stored
    for (int d = 0; d < 6; ++d) ARR[1].NLU[d] = TNLU{d, d + 1};
    SOURCENB = SRCMAX + 50;
    std::ostringstream out;
    TABLES_JSON(out);
    const std::string json = out.str();
    // Entries of each section, counted on the text: a full parse of 300,000 entries is slow
    // under the sanitizers, and the writer's own shape is checked above.
    auto count = [&](const std::string& section, const std::string& next) {
        // When the next section is not found, `to` is npos and the count runs to the end of the
        // text, which is how the last section is counted. The loop also ends once no entry is
        // left, since npos is not below `to`.
        size_t from = json.find("\"" + section + "\":["), to = json.find("\"" + next + "\":[");
        size_t n = 0;
        for (size_t at = json.find("{\"i\":", from); at < to; at = json.find("{\"i\":", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("procs", "lines"), size_t(PROCMAX));
    EXPECT_EQ(count("lines", "vars"), size_t(LINEMAX));
    EXPECT_EQ(count("vars", "types"), size_t(VRBMAX));
    EXPECT_EQ(count("fields", "arrays"), size_t(CUDTMAX));
    // DM is written as it stands, but the bounds stop at the six pairs that are stored.
    EXPECT_NE(json.find("\"DM\":99,\"NLU\":[[0,1],[1,2],[2,3],[3,4],[4,5],[5,6]]}"), std::string::npos);
    // One more than the limit, because sources start at index 0 and the other tables counted here
    // at 1.
    EXPECT_EQ(count("sources", "no such section"), size_t(SRCMAX + 1));
    std::ostringstream text;
    TABLES_TEXT(text);
    // The heading gives the capped number of lines, not the counter, which is 50 higher.
    EXPECT_NE(text.str().find("Lines (100000)"), std::string::npos);
    ARR[1].DM = 0;
}

TEST_F(TablesJson, TextListingNamesEachEntry) {
    PROCNB = 1;
    PROC[1].NM = "SHOWTOTAL";
    PROC[1].DB = 0x401050;
    LINENB = 1;
    RLINE[1].AD = 0x401053;
    RLINE[1].NU = 16;
    SOURCENB = 0;
    SOURCE[0] = "z:\\demo.bas";
    std::ostringstream out;
    TABLES_TEXT(out);
    const std::string text = out.str();
    // Addresses are padded to eight hexadecimal digits, while line numbers are decimal: 16 stays
    // 16.
    for (const char* expected : {"Procedures (1)", "SHOWTOTAL", "00401050", "Lines (1)", "00401053 line 16",
                                 "Sources (1)", "z:\\demo.bas"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

}  // namespace
}  // namespace sextant
