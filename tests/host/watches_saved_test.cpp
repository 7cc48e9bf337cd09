// The saved texts of the watches: each kind of text restored into the slot of its position,
// waiting for its owner, each kind of stale text refused with its message, and the slots saved
// back in order without gaps, without the watches that cannot be restored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "engine/start_recent.h"
#include "host/tree_sink.h"
#include "inspect/watches.h"
#include "core/messages.h"

namespace sextant {
namespace {

constexpr int32_t TINNER = 18, TREC = 19;

class Boxes : public MessageSink {
public:
    std::vector<std::string> shown;  // "caption|text"
    int show(const std::string& caption, const std::string& text, unsigned) override {
        shown.push_back(caption + "|" + text);
        return SX_IDOK;
    }
};

class WatchesSaved : public ::testing::Test {
protected:
    TreeSink view;
    Boxes boxes;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        PROCR_RESET();
        VIEW_SET_SINK(&view);
        UI_SET_MESSAGE_SINK(&boxes);
        for (TWTCH& w : WTCH) w = TWTCH();
        WTCHCPT = 0;
        for (auto& row : WTCHEXE) row.fill(std::string());

        // TREC holds POS (a TINNER holding X and Y) and a fixed array LIST.
        field(1, "X", 1);
        field(2, "Y", 1);
        field(3, "POS", TINNER);
        field(4, "LIST", 1, 1);
        CUDTNB = 4;
        type(TINNER, "TINNER", 1, 2);
        type(TREC, "TREC", 3, 4);
        UDTMAX = TREC;
        // main (1) and SUB1 (2) with a local K and a pointer P.
        PROCNB = 2;
        PROC[1].NM = "main";
        PROC[1].VR = 3001;
        PROC[2].NM = "SUB1";
        PROC[2].VR = 3001;
        PROC[3].VR = 3003;
        variable(1, "G", TREC, MEM_SHARED);
        variable(2, "T", 1, MEM_SHARED, 1);
        VRBGBL = 2;
        variable(3001, "K", 1, MEM_LOCAL);
        variable(3002, "P", 1, MEM_LOCAL);
        VRB[3002].PT = 1;
        VRBLOC = 3002;
    }
    void TearDown() override {
        WATCH_DEL(WTCHALL);
        UI_SET_MESSAGE_SINK(nullptr);
        VIEW_SET_SINK(nullptr);
        TABLES_RESET();
        PROCR_RESET();
    }
    static void field(int32_t j, const char* name, int32_t t, int32_t arr = 0) {
        CUDT[j] = TCUDT();
        CUDT[j].NM = name;
        CUDT[j].TYP = t;
        CUDT[j].ARR = arr;
    }
    static void type(int32_t t, const char* name, int32_t lb, int32_t ub) {
        UDT[t] = TUDT();
        UDT[t].NM = name;
        UDT[t].LB = lb;
        UDT[t].UB = ub;
    }
    static void variable(int32_t i, const char* name, int32_t t, uint8_t mem, int32_t arr = 0) {
        VRB[i] = TVRB();
        VRB[i].NM = name;
        VRB[i].TYP = t;
        VRB[i].MEM = mem;
        VRB[i].ARR = arr;
    }
    std::string Shown(int32_t slot) { return view.items[WTCH[slot].TVL].text; }
};

TEST_F(WatchesSaved, EachTextComesBackWaitingOrIsRefusedWithItsMessage) {
    const std::vector<std::string> texts = {
        "main/G,TREC/POS,TINNER/X,Integer/1/0",  // a field two levels down, in hexadecimal
        "SUB1/P,Integer/0/1",                    // a local pointer
        "GONE/K,Integer/0/0",                    // no such procedure any more
        "main/NOPE,Integer/0/0",                 // no such variable
        "main/G,TREC/NOPE,Integer/0/0",          // no such field
        "main/T,Integer/0/0",                    // an array is never restored
        "SUB1/K,Integer/0/12",                   // a pointer level of two digits
        "  fixdll.dll/COUNTER,Integer/0/0",      // a library's global
    };
    for (size_t i = 0; i < texts.size(); ++i) WTCHEXE[0][i] = texts[i];
    WATCH_CHECK();

    EXPECT_EQ(WTCHCPT, 3);
    EXPECT_EQ(WTCH[0].PSK, WTCH_WAITING);
    EXPECT_EQ(WTCH[0].IDX, 1);
    EXPECT_EQ(WTCH[0].TYP, 1);
    EXPECT_EQ(WTCH[0].TAD, 1);
    EXPECT_EQ(WTCH[0].VNB, 3);
    EXPECT_EQ(WTCH[0].VNM[1], "G");
    EXPECT_EQ(WTCH[0].VNM[3], "X");
    EXPECT_EQ(Shown(0), "  main/X < Integer>=LOCAL NON-EXISTENT");
    EXPECT_EQ(WTCH[1].IDX, 2);
    EXPECT_EQ(WTCH[1].PNT, 1);
    EXPECT_EQ(Shown(1), "  SUB1/P <* Integer>=LOCAL NON-EXISTENT");
    for (int32_t slot = 2; slot <= 6; ++slot) EXPECT_EQ(WTCH[slot].PSK, WTCH_FREE) << slot;
    EXPECT_EQ(WTCH[7].IDX, 0);
    EXPECT_EQ(Shown(7), "  fixdll.dll/COUNTER < Integer>=Dll not loaded");
    EXPECT_EQ(boxes.shown,
              (std::vector<std::string>{
                  "Watched variables|Proc <GONE> for <K> removed, canceled",
                  "Applying watched variables|<NOPE> removed, canceled",
                  "Applying watched variables|udt <NOPE> removed, canceled",
                  "Applying watched variables|<T> removed, canceled",
                  "Applying watched variables|SUB1/K,Integer/0/ not a pointer or pointer, canceled",
              }));

    // Saved again: the watches in order from entry 0, the remaining entries empty.
    WTCH[3].PSK = WTCH_MEMORY;  // a memory watch is never saved
    WTCH[3].LBL = "Memory [4096]<";
    WATCH_SAV();
    EXPECT_EQ(WTCHEXE[0][0], texts[0]);
    EXPECT_EQ(WTCHEXE[0][1], texts[1]);
    EXPECT_EQ(WTCHEXE[0][2], texts[7]);
    for (int j = 3; j < WTCHEXESLOTS; ++j) EXPECT_EQ(WTCHEXE[0][j], "") << j;
    WTCH[3].PSK = WTCH_FREE;
}

TEST_F(WatchesSaved, TheRestoreWaitsForTheFirstLoadingAndTheRestartFlag) {
    WTCHEXE[0][0] = "SUB1/K,Integer/0/0";
    FLAGWTCH = 1;  // a restart that keeps the watches it has
    WATCH_RESTORE();
    EXPECT_EQ(WTCHCPT, 0);
    EXPECT_EQ(FLAGWTCH.load(), 0);
    PROCRNB = 1;  // an instance runs already: a later library's loading
    WATCH_RESTORE();
    EXPECT_EQ(WTCHCPT, 0);
    PROCRNB = 0;
    WATCH_RESTORE();
    EXPECT_EQ(WTCHCPT, 1);
    WATCH_RESTORE();  // a second loading before any instance: no second copy
    EXPECT_EQ(WTCHCPT, 1);
}

}  // namespace
}  // namespace sextant
