// Duplicate symbols: statics met twice in a row, locals listed twice, commons of several modules,
// and the indexes behind those tests, checked against a plain scan of the tables.
#include <gtest/gtest.h>

#include <random>

#include "stab_feed.h"

namespace sextant {
namespace {

using TypeDuplicates = stabtest::StabTest;

TEST_F(TypeDuplicates, StaticsAndLocals) {
    sym("A:S1", 0x404000);
    sym("A:S1", 0x404000);
    sym("B:S1", 0x404004);
    sym("A:S1", 0x404000);  // not right after its twin: kept
    EXPECT_EQ(VRBGBL, 3);
    proc("F:F7");
    sym("I:1", uint32_t(-4));
    sym("I:1", uint32_t(-4));
    sym("I:1", uint32_t(-8));
    sym("J:1", uint32_t(-4));
    proc("G:F7");
    sym("I:1", uint32_t(-4));  // another procedure's local
    sym("I:1", uint32_t(-4));
    ASSERT_EQ(locals_of(1).size(), 3u);
    ASSERT_EQ(locals_of(2).size(), 1u);
    EXPECT_EQ(PROC[3].VR, uint32_t(VRBLOC + 1));
    EXPECT_EQ(locals_of(1)[1]->ADR, -8);
}

TEST_F(TypeDuplicates, CommonsOfSeveralModulesMakeOneGlobal) {
    sym("COUNTER:G1", 0x404000);
    TYPE_MODULE_END();
    sym("COUNTER:G1", 0x404000);
    EXPECT_EQ(VRBGBL, 1);
    // A DLL away from its preferred base: its common is relocated and is a variable of its own.
    sym("COUNTER:G1", 0x404000, 0x1000);
    ASSERT_EQ(VRBGBL, 2);
    EXPECT_EQ(VRB[2].ADR, 0x405000);
    sym("COUNTER:G1", 0x404000, 0x1000);
    EXPECT_EQ(VRBGBL, 2);
    // The gcc back end's global records carry no address (value 0): none is a duplicate.
    sym("FP:G1", 0);
    sym("SP:G1", 0);
    EXPECT_EQ(VRBGBL, 4);
    EXPECT_EQ(VRB[4].ADR, 0);
}

TEST_F(TypeDuplicates, CommonLookupFollowsAddressesChangedInPlace) {
    sym("C1:G1", 0x10004000);
    sym("C2:G1", 0x10004004);
    sym("C1:G1", 0x10004000);
    ASSERT_EQ(VRBGBL, 2);
    // A DLL loaded again elsewhere: its globals are shifted in place.
    for (int i = 1; i <= VRBGBL; ++i) VRB[i].ADR += 0x20000;
    TYPE_INDEXES_INVALIDATE();
    EXPECT_EQ(COMMON_EXIST(0x10024000), -1);
    EXPECT_EQ(COMMON_EXIST(0x10004000), 0);
    // A new loading begins: found without being told.
    VRB[2].ADR = 0x10034004;
    VRBGBLPREV = VRBGBL;
    LINENBPREV = 10;
    EXPECT_EQ(COMMON_EXIST(0x10034004), -1);
}

// Random symbols over a few names and addresses; after each, the result is the one a scan of the
// tables gives.
TEST_F(TypeDuplicates, IndexesAgreeWithAScanOfTheTables) {
    std::mt19937 rng(20261222);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char* names[] = {"A", "B", "C", "D"};
    const char* items[] = {"X", "Y", "Z"};
    proc("P:F7");
    for (int step = 0; step < 3000; ++step) {
        const int what = pick(100);
        if (what < 30) {  // a local
            const std::string nm = names[pick(4)];
            const int32_t adr = -4 * (1 + pick(3));
            bool dup = false;
            for (int32_t i = std::max<int32_t>(int32_t(PROC[PROCNB].VR), VLOCFIRST); i <= VRBLOC; ++i) {
                dup |= VRB[i].NM == nm && VRB[i].ADR == adr;
            }
            const int32_t before = VRBLOC;
            sym(nm + ":1", uint32_t(adr));
            ASSERT_EQ(VRBLOC, before + (dup ? 0 : 1)) << step;
        } else if (what < 55) {  // a common or a static
            const bool common = pick(2) == 0;
            const uint32_t adr = 0x404000 + 4 * uint32_t(pick(6));
            const std::string nm = names[pick(4)];
            bool dup = false;
            if (common) {
                for (int i = 1; i <= VRBGBL; ++i) dup |= uint32_t(VRB[i].ADR) == adr;
            } else {
                dup = VRBGBL >= 1 && VRB[VRBGBL].NM == nm;
            }
            const int32_t before = VRBGBL;
            sym(nm + (common ? ":G1" : ":S1"), adr);
            ASSERT_EQ(VRBGBL, before + (dup ? 0 : 1)) << step;
        } else if (what < 85) {  // an enumeration
            std::string text = std::string(names[pick(2)]) + ":T" + std::to_string(17 + pick(20)) + "=e";
            const int count = 1 + pick(3);
            for (int k = 0; k < count; ++k)
                text += std::string(items[pick(3)]) + ":" + std::to_string(k) + ",";
            sym(text + ";");
            const int a = UDTIDX;
            int expected = a;
            for (int i = 1; i <= UDTMAX - 1; ++i) {
                if (i == a || UDT[i].EN == 0 || UDT[i].NM != UDT[a].NM) continue;
                if (UDT[i].UB - UDT[i].LB != UDT[a].UB - UDT[a].LB) continue;
                if (CUDT[UDT[i].LB].NM != CUDT[UDT[a].LB].NM || CUDT[UDT[i].UB].NM != CUDT[UDT[a].UB].NM)
                    continue;
                expected = i;
                break;
            }
            ASSERT_EQ(UDT[a].EN, expected) << step << " " << text;
        } else if (what < 95) {
            proc("P" + std::to_string(step) + ":F7");
        } else {
            TYPE_MODULE_END();
        }
    }
    stabtest::expect_tables_sound();
}

}  // namespace
}  // namespace sextant
