// The reset that costs what the loadings filled: after real loadings of every fixture program, and
// records at the edges of the type and translation tables, it leaves the tables exactly as the
// full reset of a new debuggee does, and a loading after it gives the tables of a first loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "debuginfo/gcc_translate.h"
#include "debuginfo/source_files.h"
#include "debuginfo/tables.h"
#include "debuginfo/tables_json.h"
#include "debuginfo/type_strings.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"
#include "support/fixture_expectations.h"

namespace sextant {
namespace {

using namespace testing;

// Everything a reset restores that a later loading can see: every type slot, every translation
// slot, and the counters and flags the loaders start from.
struct ResetState {
    std::vector<TUDT> types = UDT;
    std::vector<std::string> trans = TRANS;
    std::vector<int64_t> counters = {PROCNB,   LINENB, VRBGBL,      VRBGBLPREV, VRBLOC,     PROC[1].VR,
                                     CUDTNB,   ARRNB,  UDTMAX,      UDTCPT,     DLLNB,      EXCLDNB,
                                     SOURCENB, PROCFN, FLAGMAIN,    UDTBEG,     CUDTBEG,    LOCBEG,
                                     VRBBEG,   PRCBEG, DEFAULTTYPE, FLAGARRAY,  FLAGSTRING, FLAGVOID};
    std::string texts = COMPINFO + '\n' + STRINGARRAY;
};

std::string describe(const TUDT& u) {
    std::ostringstream s;
    s << '"' << u.NM << "\" LB " << u.LB << " UB " << u.UB << " LG " << u.LG << " EN " << u.EN << " INDEX "
      << u.INDEX << " WHAT " << u.WHAT << " TYP " << u.TYP << " DIMNB " << u.DIMNB << " BOUNDS";
    for (const uint32_t b : u.BOUNDS) s << ' ' << b;
    return s.str();
}

auto fields(const TUDT& u) {
    return std::tie(u.NM, u.LB, u.UB, u.LG, u.EN, u.INDEX, u.WHAT, u.TYP, u.DIMNB, u.BOUNDS);
}

// The first difference between two states, or "" when they are the same.
std::string difference(const ResetState& a, const ResetState& b) {
    for (size_t i = 0; i < a.types.size(); ++i)
        if (fields(a.types[i]) != fields(b.types[i]))
            return "UDT(" + std::to_string(i) + "): " + describe(a.types[i]) + " / " + describe(b.types[i]);
    for (size_t i = 0; i < a.trans.size(); ++i)
        if (a.trans[i] != b.trans[i])
            return "TRANS(" + std::to_string(i) + "): " + a.trans[i] + " / " + b.trans[i];
    for (size_t i = 0; i < a.counters.size(); ++i)
        if (a.counters[i] != b.counters[i])
            return "counter " + std::to_string(i) + ": " + std::to_string(a.counters[i]) + " / " +
                   std::to_string(b.counters[i]);
    return a.texts == b.texts ? "" : "texts: " + a.texts + " / " + b.texts;
}

std::string tables_json() {
    std::ostringstream out;
    TABLES_JSON(out);
    return out.str();
}

class TablesReset : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // As Sextant starts, whatever an earlier test wrote by hand.
        std::fill(UDT.begin() + TYPE_FIRSTUSER, UDT.end(), TUDT{});
        TABLES_RESET();
        fresh = std::make_unique<ResetState>();
    }

    // One debuggee's loading of `program` (a DLL with its flag), from a fresh copy of its image.
    void load_program(const std::string& program) {
        images.push_back(fixture_image(program));
        ASSERT_TRUE(images.back());
        load(*images.back(), program.find(".dll") != std::string::npos ? 1 : 0, program);
    }

    // A session that fills the tables far more than one small loading: every fixture program,
    // one after another as the DLLs of one debuggee, then records reaching the last type slots,
    // the last translation slots and the object type.
    void heavy_use() {
        for (const char* program : PROGRAMS) load_program(program);
        ASSERT_GT(UDTMAX, 40);
        GENGCC = 0;
        TYPE_MODULE_END();
        std::string last_type = "LAST:Tt" + std::to_string(TYPESTORABLE - 3 - UDTCPT) + "=s4A:1,0,32;;";
        CUTUP_1(last_type, 0, 0);
        ASSERT_EQ(UDT[TYPESTORABLE - 3].NM, "LAST");
        std::string object = "OBJECT:T40=s4;;";
        CUTUP_1(object, 0, 0);
        ASSERT_EQ(UDT[TYPE_OBJECT].INDEX, 40);
        GENGCC = 1;
        std::string far_ref = "FAR:T(0,69999)=s8X:(0,1),0,32;Y:(0,68000)=*(0,2),32,32;;";
        CUTUP_1(far_ref, 0, 0);
        std::string strings = "FBSTRING:t(0,400)=(0,401)=s12data:(0,9),0,32;;";
        CUTUP_1(strings, 0, 0);
        ASSERT_FALSE(TRANS[69999].empty());
        ASSERT_FALSE(TRANS[68000].empty());
    }

    static constexpr const char* PROGRAMS[] = {"demo.exe",    "procs.exe",  "records.exe", "modules.exe",
                                               "dllhost.exe", "fixdll.dll", "gcc12.exe",   "gcc4.exe"};
    std::unique_ptr<ResetState> fresh;
    std::vector<std::unique_ptr<ImageMemory>> images;
};

TEST_F(TablesReset, AfterHeavyUseTheLoadedResetLeavesTheFullResetsState) {
    heavy_use();
    TABLES_RESET_LOADED();
    const ResetState loaded_reset;
    EXPECT_EQ(difference(loaded_reset, *fresh), "");

    heavy_use();
    TABLES_RESET();
    EXPECT_EQ(difference(ResetState(), loaded_reset), "");
}

TEST_F(TablesReset, ALoadingAfterTheLoadedResetGivesTheTablesOfAFirstLoading) {
    for (const char* program : PROGRAMS) {
        SCOPED_TRACE(program);
        TABLES_RESET();
        load_program(program);
        const std::string first = tables_json();

        heavy_use();
        TABLES_RESET_LOADED();
        load_program(program);
        EXPECT_EQ(tables_json(), first);
    }
}

TEST_F(TablesReset, EachResetAfterOnlyTheTranslationLeavesThePresetTable) {
    GENGCC = 1;
    for (const char* record :
         {"void:t(0,4)", "FBSTRING:t(0,11)=(0,12)=s12data:(0,9),0,32;;", "P:(0,30)=*(0,31)=*(0,1)",
          "$6TPOINT:T(0,3)=s8X:(0,1),0,32;Y:(0,1),32,32;;", "main:F(0,1)"}) {
        std::string text = record;
        TRANSLATE_GCC(text);
    }
    ASSERT_EQ(TRANS[4], "7");
    ASSERT_FALSE(TRANS[31].empty());
    TRANS_INIT_LEARNT();
    const std::vector<std::string> learnt_reset = TRANS;
    EXPECT_TRUE(FLAGSTRING == 0 && FLAGVOID == 0 && FLAGARRAY == 0);
    TRANS_INIT();
    EXPECT_EQ(learnt_reset, TRANS);
    EXPECT_EQ(learnt_reset[4], "8") << "a preset slot the translation overwrote has its preset again";
}

}  // namespace
}  // namespace sextant
