// Index conventions, start-up values and the reset of the debug-information tables.
#include <gtest/gtest.h>

#include "debuginfo/gcc_translate.h"
#include "debuginfo/tables.h"

namespace sextant {
namespace {

TEST(Tables, EachTableHoldsItsCapacityPlusIndexZero) {
    struct Case {
        size_t size;
        size_t expected;
    };
    const Case cases[] = {
        {PROC.size(), 20001},  {RLINE.size(), 100001}, {VRB.size(), 20001},   {UDT.size(), 80001},
        {CUDT.size(), 100001}, {ARR.size(), 1501},     {DLLDATA.size(), 301}, {EXCLDLINES.size(), 11},
        {SOURCE.size(), 1001}, {SRCCOMP.size(), 1001},
    };
    for (const Case& c : cases) EXPECT_EQ(c.size, c.expected);
    EXPECT_EQ(TRANS.size(), 70001u);
}

TEST(Tables, PredefinedTypesAtStartUp) {
    TABLES_PREDEFINED();
    const char* names[] = {"Unknown", "Integer", "Byte",     "Ubyte",     "Zstring",  "Short",
                           "Ushort",  "Void",    "Uinteger", "Longint",   "Ulongint", "Single",
                           "Double",  "String",  "Fstring",  "fb_Object", "Boolean"};
    const int sizes[] = {0, 4, 1, 1, 4, 2, 2, 4, 4, 8, 8, 4, 8, 12, 4, 4, 1};
    for (int i = 0; i <= 16; ++i) {
        EXPECT_EQ(UDT[i].NM, names[i]) << i;
        EXPECT_EQ(UDT[i].LG, sizes[i]) << i;
    }
    for (int i = 0; i <= 17; ++i) EXPECT_EQ(UDT[i].WHAT, 1) << i;
    EXPECT_EQ(UDT[18].WHAT, 0);
    EXPECT_EQ(UDT[7].INDEX, 7);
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
