// Index conventions, start-up values and the reset of the debug-information tables.
#include <gtest/gtest.h>

#include "debuginfo/gcc_translate.h"
#include "debuginfo/tables.h"

namespace sextant {
namespace {

// The loaders check each append against the table's capacity constant and then write at that
// index: every table must reach it (index 0 included) and no table may be cut shorter.
TEST(Tables, EachTableReachesTheCapacityItsLimitChecksUse) {
    struct Case {
        const char* table;
        size_t size;
        int highest;
    };
    const Case cases[] = {
        {"PROC", PROC.size(), PROCMAX},      {"RLINE", RLINE.size(), LINEMAX},
        {"VRB", VRB.size(), VRBMAX},         {"UDT", UDT.size(), TYPEMAX},
        {"CUDT", CUDT.size(), CUDTMAX},      {"ARR", ARR.size(), ARRMAX},
        {"DLLDATA", DLLDATA.size(), DLLMAX}, {"EXCLDLINES", EXCLDLINES.size(), EXCLDMAX},
        {"SOURCE", SOURCE.size(), SRCMAX},   {"SRCCOMP", SRCCOMP.size(), SRCMAX},
        {"TRANS", TRANS.size(), TRANSMAX},
    };
    for (const Case& c : cases) EXPECT_EQ(c.size, static_cast<size_t>(c.highest) + 1) << c.table;
    // The marks kept inside the type table's range.
    EXPECT_LT(TYPESTORABLE, TYPE_BITFIELD);
    EXPECT_LE(TYPE_BITFIELD, TYPEMAX);
    EXPECT_LT(VGBLMAX, VRBMAX);
}

// The names and sizes the variable lines and the value formatting rely on: a few of the
// runtime's types, found by the indexes the type readers give them.
TEST(Tables, PredefinedTypesAtStartUp) {
    TABLES_PREDEFINED();
    struct Case {
        int index;
        const char* name;
        int size;
    };
    const Case cases[] = {
        {TYPE_UNKNOWN, "Unknown", 0}, {TYPE_INTEGER, "Integer", 4}, {TYPE_ZSTRING, "Zstring", 4},
        {TYPE_VOID, "Void", 4},       {TYPE_STRING, "String", 12},  {TYPE_BOOLEAN, "Boolean", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UDT[c.index].NM, c.name) << c.index;
        EXPECT_EQ(UDT[c.index].LG, c.size) << c.index;
    }
    // Every predefined type has a name and is marked as one; the first user type is not.
    for (int i = 0; i <= TYPE_LASTPREDEF; ++i) EXPECT_EQ(UDT[i].WHAT, 1) << i;
    for (int i = 1; i < TYPE_LASTPREDEF; ++i) EXPECT_FALSE(UDT[i].NM.empty()) << i;
    EXPECT_EQ(UDT[TYPE_FIRSTUSER].WHAT, 0);
    EXPECT_EQ(UDT[TYPE_VOID].INDEX, TYPE_VOID);
}

TEST(Tables, ResetGivesTheValuesOfANewDebuggee) {
    TABLES_PREDEFINED();
    // Leave the state a previous debuggee would.
    PROCNB = 12, LINENB = 300, VRBGBL = 40, VRBGBLPREV = 39, VRBLOC = 3100, CUDTNB = 50, ARRNB = 3;
    UDTMAX = 60, UDTCPT = 20, DLLNB = 2, EXCLDNB = 1, SOURCENB = 4, PROCFN = 0x401234, FLAGMAIN = 0;
    UDTBEG = 61, CUDTBEG = 51, LOCBEG = 3101, VRBBEG = 41, PRCBEG = 13;
    UDT[18].TYP = 5, UDT[TYPEMAX].TYP = 9, UDT[1].TYP = 3;
    TRANS[30] = "30=*1";
    TRANS[1] = "changed";

    TABLES_RESET();

    EXPECT_EQ(PROCNB, 0);
    EXPECT_EQ(LINENB, 0);
    EXPECT_EQ(VRBGBL, 0);
    EXPECT_EQ(VRBGBLPREV, 0);
    EXPECT_EQ(VRBLOC, 3000);
    EXPECT_EQ(PROC[1].VR, 3001u);
    EXPECT_EQ(CUDTNB, 0);
    EXPECT_EQ(ARRNB, 0);
    EXPECT_EQ(UDTMAX, 0);
    EXPECT_EQ(UDTCPT, 0);
    EXPECT_EQ(DLLNB, 0);
    EXPECT_EQ(EXCLDNB, 0);
    EXPECT_EQ(SOURCENB, -1);
    EXPECT_EQ(PROCFN, 0u);
    EXPECT_EQ(FLAGMAIN, -1);
    EXPECT_EQ(UDTBEG, 18);
    EXPECT_EQ(CUDTBEG, 1);
    EXPECT_EQ(LOCBEG, 3001);
    EXPECT_EQ(VRBBEG, 1);
    EXPECT_EQ(PRCBEG, 1);
    EXPECT_EQ(UDT[18].TYP, 0);
    EXPECT_EQ(UDT[TYPEMAX].TYP, 0);
    EXPECT_EQ(UDT[1].TYP, 3) << "the predefined types are never reset";
    EXPECT_EQ(UDT[13].NM, "String");
    EXPECT_TRUE(TRANS[30].empty());
    EXPECT_EQ(TRANS[1], "1");
    EXPECT_EQ(TRANS[26], "10");
    EXPECT_EQ(TRANS[18], "7");
    EXPECT_TRUE(TRANS[14].empty());
}

TEST(Tables, CurrentVariableFollowsTheDesignatedCounter) {
    TABLES_RESET();
    VRBGBL = 7;
    VRBLOC = 3005;
    VRBPTR = &VRBGBL;
    VRB_CURRENT().NM = "GLOBAL";
    VRBPTR = &VRBLOC;
    VRB_CURRENT().NM = "LOCAL";
    EXPECT_EQ(VRB[7].NM, "GLOBAL");
    EXPECT_EQ(VRB[3005].NM, "LOCAL");
}

}  // namespace
}  // namespace sextant
