// The recent-executable list: move-to-front with arguments, watches and breakpoints, the dropped
// tenth slot, and what choosing an executable tells the window and the watches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_state.h"
#include "engine/start_recent.h"
#include "engine/watch_link.h"
#include "core/view.h"

namespace sextant {
namespace {

class RecordingView : public ViewSink, public WatchLink {
public:
    void delete_all() override { calls.push_back("watch_del_all"); }
    void proc_watch(int32_t) override { calls.push_back("proc_watch"); }
    void owner_gone(uint32_t) override { calls.push_back("owner_gone"); }
    void restore() override { calls.push_back("restore"); }
    void save() override { calls.push_back("save"); }
    void restart_tooltip(const std::string& text) override { calls.push_back("tooltip:" + text); }
    void window_title(const std::string& text) override { calls.push_back("title:" + text); }
    std::vector<std::string> calls;
};

std::string Name(int i) { return "C:\\p\\prog" + std::to_string(i) + ".exe"; }

// Slot i holds prog<i>.exe with its own arguments, watches and breakpoints.
void FillSlots() {
    for (int i = 0; i < EXESLOTS; ++i) {
        SAVEXE[i] = Name(i);
        CMDEXE[i] = "args" + std::to_string(i);
        for (int w = 0; w < WTCHEXESLOTS; ++w)
            WTCHEXE[i][w] = "w" + std::to_string(i) + "." + std::to_string(w);
        for (int b = 0; b < BRKEXESLOTS; ++b)
            BRKEXE[i][b] = "b" + std::to_string(i) + "." + std::to_string(b);
    }
}

// The slot holds, whole, what FillSlots put in slot `from`.
void ExpectSlotFrom(int slot, int from) {
    EXPECT_EQ(SAVEXE[slot], Name(from)) << "slot " << slot;
    EXPECT_EQ(CMDEXE[slot], "args" + std::to_string(from)) << "slot " << slot;
    for (int w = 0; w < WTCHEXESLOTS; ++w)
        EXPECT_EQ(WTCHEXE[slot][w], "w" + std::to_string(from) + "." + std::to_string(w)) << slot << "," << w;
    for (int b = 0; b < BRKEXESLOTS; ++b)
        EXPECT_EQ(BRKEXE[slot][b], "b" + std::to_string(from) + "." + std::to_string(b)) << slot << "," << b;
}

TEST(RecentExes, SlotThreeMovesToFrontWithEverythingItKeeps) {
    FillSlots();
    EXE_SAV_SLOTS(Name(3));
    ExpectSlotFrom(0, 3);
    ExpectSlotFrom(1, 0);
    ExpectSlotFrom(2, 1);
    ExpectSlotFrom(3, 2);
    for (int i = 4; i < EXESLOTS; ++i) ExpectSlotFrom(i, i);
}

TEST(RecentExes, FirstAndLastSlots) {
    FillSlots();
    EXE_SAV_SLOTS(Name(0));
    for (int i = 0; i < EXESLOTS; ++i) ExpectSlotFrom(i, i);
    EXE_SAV_SLOTS(Name(9));
    ExpectSlotFrom(0, 9);
    for (int i = 1; i < EXESLOTS; ++i) ExpectSlotFrom(i, i - 1);
}

TEST(RecentExes, EleventhExecutableDropsSlotNine) {
    FillSlots();
    EXE_SAV_STAMP("C:\\p\\new.exe", "", 1.0);
    EXPECT_EQ(SAVEXE[0], "C:\\p\\new.exe");
    // The new program inherits nothing of the dropped one.
    EXPECT_EQ(CMDEXE[0], "");
    for (const std::string& w : WTCHEXE[0]) EXPECT_EQ(w, "");
    for (const std::string& b : BRKEXE[0]) EXPECT_EQ(b, "");
    for (int i = 1; i < EXESLOTS; ++i) ExpectSlotFrom(i, i - 1);
    for (int i = 0; i < EXESLOTS; ++i) EXPECT_NE(SAVEXE[i], Name(9));
}

TEST(RecentExes, FreeSlotsFillFromTheFront) {
    SAVEXE.fill("");
    CMDEXE.fill("");
    EXE_SAV_STAMP("C:\\a.exe", "x", 1.0);
    EXE_SAV_STAMP("C:\\b.exe", "", 1.0);
    EXPECT_EQ(SAVEXE[0], "C:\\b.exe");
    EXPECT_EQ(SAVEXE[1], "C:\\a.exe");
    EXPECT_EQ(CMDEXE[1], "x");
    EXPECT_EQ(SAVEXE[2], "");
    EXE_SAV_STAMP("C:\\a.exe", "", 1.0);
    EXPECT_EQ(SAVEXE[0], "C:\\a.exe");
    EXPECT_EQ(CMDEXE[0], "x");  // no arguments given: the slot keeps its own
    EXPECT_EQ(SAVEXE[1], "C:\\b.exe");
    EXPECT_EQ(SAVEXE[2], "");
    EXE_SAV_STAMP("C:\\a.exe", "y z", 1.0);
    EXPECT_EQ(CMDEXE[0], "y z");
}

TEST(RecentExes, ChoosingAnExecutableRetitlesAndDeletesWatches) {
    RecordingView view;
    VIEW_SET_SINK(&view);
    WATCH_LINK_SET(&view);
    FillSlots();
    FLAGWTCH = 0;
    EXEDATE = 5.0;
    EXE_SAV_STAMP(Name(2), "", 5.0);
    EXPECT_EQ(EXEDATE.load(), 5.0);
    std::vector<std::string> expected = {"watch_del_all", "tooltip:Restart " + Name(2),
                                         "title:Debugging (1.07-32bit) " + Name(2)};
    EXPECT_EQ(view.calls, expected);

    // A restart that keeps the watches of an unchanged file deletes none.
    view.calls.clear();
    FLAGWTCH = 1;
    EXE_SAV_STAMP(Name(2), "", 5.0);
    EXPECT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls.front(), "tooltip:Restart " + Name(2));

    // The file changed since: the watches go all the same.
    view.calls.clear();
    EXE_SAV_STAMP(Name(2), "", 6.0);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), "watch_del_all");
    EXPECT_EQ(EXEDATE.load(), 6.0);
    FLAGWTCH = 0;
    WATCH_LINK_SET(nullptr);
    VIEW_SET_SINK(nullptr);
}

}  // namespace
}  // namespace sextant
