// Array tracking and index boxes on show.exe with the real engine and real windows: a 3-D array
// following i and j through a nested loop and pulled inside its bounds after it, the variables
// refused as indexes, index boxes stepping through the elements and stopping at the bounds, a
// field of an array of records listed element by element and refreshed at each stop, an array
// whose descriptor claims absurd bounds, and the limit of ten boxes.
#include <gtest/gtest.h>

#include "inspect/array_tracking.h"
#include "inspect/index_box.h"
#include "inspect/index_box_win32.h"
#include "engine/memory_cache.h"
#include "ui/menus_win32.h"
#include "win/show_session.h"

namespace sextant {
namespace {

using test::TextOf;

class IndexBoxes : public test::ShowSession {
protected:
    static int32_t ValueOf(int32_t row) {
        int32_t value = 0;
        MEMCACHE_READ(VRR[row].AD, &value, sizeof value);
        return value;
    }
    std::string Refusal(int32_t row, int32_t id) {
        boxes().take();
        Select(row);
        Command(id);
        std::string all;
        for (const test::RecordedBox& b : Taken()) all += b.caption + ": " + b.text + ";";
        return all;
    }
    // "Select index" on `row`; the slot of the box opened, -1 when none.
    static int32_t OpenBox(int32_t row) {
        Select(row);
        const int32_t slot = INDEX_SLOT();
        Command(533);
        return slot >= 0 && INDEXBOX[slot].HINDEXBX != 0 ? slot : -1;
    }
    static HWND BoxOf(int32_t k) { return reinterpret_cast<HWND>(INDEXBOX[k].HINDEXBX); }
    static void SetIndexes(int32_t k, const std::vector<int32_t>& ix) {
        for (size_t d = 0; d < ix.size(); ++d)
            SendMessageA(INDEX_UPDOWN(k, static_cast<int32_t>(d)), UDM_SETPOS32, 0, ix[d]);
    }
    static void Click(int32_t k, int which) {
        SendMessageA(BoxOf(k), WM_COMMAND, MAKEWPARAM(ID_INDEX_BUTTONS, BN_CLICKED),
                     reinterpret_cast<LPARAM>(INDEX_BUTTON(k, which)));
    }
    static void Press(int32_t k, int id) {
        SendMessageA(BoxOf(k), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(BoxOf(k), id)));
    }
    // The list's rows: each row's cells from column 0.
    static std::vector<std::vector<std::string>> Rows(int32_t k, int columns) {
        HWND list = INDEX_LISTVIEW(k);
        std::vector<std::vector<std::string>> rows;
        const auto count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < count; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) {
                char text[128] = {};
                LVITEMA item{};
                item.iSubItem = c;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
                row.push_back(text);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(IndexBoxes, ATrackedArrayFollowsItsIndexVariablesThroughANestedLoop) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(60));
    const int32_t i = Global("I"), j = Global("J"), cube = Global("CUBE", 1);
    Select(i);
    Command(CMD_TRACK_INDEX);
    Select(j);
    Command(CMD_TRACK_INDEX + 1);
    Select(cube);
    Command(CMD_TRACK_ARRAY);
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_INDEX), "Index 1 uses = I");
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_INDEX + 1), "Index 2 uses = J");
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_ARRAY), "Tracked Array = CUBE");

    // Every pass of the inner body shows the element at (i, j).
    int passes = 0;
    while (passes < 12) {
        ASSERT_TRUE(StepOnce());
        if (CURLIG != 62) continue;
        ++passes;
        const std::string at =
            "[ 0-2:" + std::to_string(ValueOf(i)) + " 0-3:" + std::to_string(ValueOf(j)) + " 0-1:0 ]";
        EXPECT_EQ(Line(cube).substr(0, at.size() + 5), "CUBE " + at) << "pass " << passes;
    }
    // After the loops i = 3 and j = 4: pulled to the upper bounds.
    ASSERT_TRUE(StepTo(65));
    EXPECT_EQ(ValueOf(i), 3);
    EXPECT_EQ(ValueOf(j), 4);
    EXPECT_EQ(Line(cube), "CUBE [ 0-2:2 0-3:3 0-1:0 ]<Shared / Integer>=0");

    // What cannot be an index variable, and what cannot be tracked.
    const std::string numbers =
        "Tracking array: Only numerical and integer (no single/double) variable allowed;";
    EXPECT_EQ(Refusal(Global("F"), CMD_TRACK_INDEX + 2), numbers);
    EXPECT_EQ(Refusal(Global("S10"), CMD_TRACK_INDEX + 2), numbers);
    EXPECT_EQ(Refusal(Global("NODES", 1), CMD_TRACK_INDEX + 2), numbers);
    EXPECT_EQ(Refusal(Global("HEAD"), CMD_TRACK_INDEX + 2), "Tracking array: Pointer not allowed;");
    EXPECT_EQ(Refusal(Global("TOTAL"), CMD_TRACK_ARRAY), "Tracking array Error: Not an array        ;");
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_INDEX + 2), "Set Variable for index 3");

    // Reset: the labels come back and the array keeps the element it shows.
    Command(CMD_TRACK_RESET);
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_INDEX), "Set Variable for index 1");
    EXPECT_EQ(MENU_GETTXT(MENUVAR5, CMD_TRACK_ARRAY), "Assign vars to an array");
    EXPECT_EQ(TRCKARR[0].IDX, 0);
    VRR[cube].IX = {0, 1, 0, 0, 0};
    VAR_SH();
    EXPECT_EQ(Line(cube), "CUBE [ 0-2:0 0-3:1 0-1:0 ]<Shared / Integer>=0");
}

TEST_F(IndexBoxes, ABoxStepsThroughTheElementsWrapsAtTheEndsAndListsRowsAndColumns) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const int32_t cube = Global("CUBE", 1);
    int32_t k = OpenBox(cube);
    ASSERT_GE(k, 0) << Boxes();
    EXPECT_EQ(TextOf(BoxOf(k)), "Index selection");
    EXPECT_EQ(INDEXBOX[k].NBDIM, 3);

    // "+" on the last element goes to the first and applies it, closing the box.
    SetIndexes(k, {2, 3, 1});
    Click(k, 2);
    EXPECT_EQ(INDEXBOX[k].HINDEXBX, 0u);
    EXPECT_EQ(Line(cube), "CUBE [ 0-2:0 0-3:0 0-1:0 ]<Shared / Integer>=0");
    // "--" on the first goes to the last.
    k = OpenBox(cube);
    ASSERT_GE(k, 0);
    Click(k, 1);
    EXPECT_EQ(Line(cube), "CUBE [ 0-2:2 0-3:3 0-1:1 ]<Shared / Integer>=23");

    // The list: rows along j from the chosen index, columns along the last dimension.
    k = OpenBox(cube);
    ASSERT_GE(k, 0);
    SetIndexes(k, {1, 2, 0});
    Press(k, ID_INDEX_UPDATE);
    EXPECT_EQ(Rows(k, 3), (std::vector<std::vector<std::string>>{{"2", "0", "12"}, {"3", "0", "13"}}));
    // Row+ moves one row on, and no further than the bound.
    Press(k, ID_INDEX_ROWP);
    EXPECT_EQ(Rows(k, 3), (std::vector<std::vector<std::string>>{{"3", "0", "13"}}));
    Press(k, ID_INDEX_ROWP);
    EXPECT_EQ(SendMessageA(INDEX_UPDOWN(k, 1), UDM_GETPOS32, 0, 0), 3);
    // Page- goes back 100 rows, pulled to the lower bound; Column+ moves the last dimension.
    Press(k, ID_INDEX_PAGEL);
    Press(k, ID_INDEX_COLP);
    EXPECT_EQ(Rows(k, 2),
              (std::vector<std::vector<std::string>>{{"0", "10"}, {"1", "11"}, {"2", "12"}, {"3", "13"}}));
    // A click on a cell moves to it.
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = INDEX_LISTVIEW(k);
    click.hdr.idFrom = ID_INDEX_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = 2;
    click.iSubItem = 1;
    SendMessageA(BoxOf(k), WM_NOTIFY, ID_INDEX_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(SendMessageA(INDEX_UPDOWN(k, 1), UDM_GETPOS32, 0, 0), 2);
    EXPECT_EQ(Rows(k, 2)[0], (std::vector<std::string>{"2", "12"}));
    Click(k, 0);  // "Apply"
    EXPECT_EQ(Line(cube), "CUBE [ 0-2:1 0-3:2 0-1:1 ]<Shared / Integer>=12");
}

TEST_F(IndexBoxes, AFieldOfAnArrayOfRecordsIsListedAndRefreshedAtEachStop) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const int32_t weight = Field("CELLS", "WEIGHT", 0);
    ASSERT_GT(weight, 0);
    const int32_t k = OpenBox(weight);
    ASSERT_GE(k, 0) << Boxes();
    EXPECT_NE(TextOf(GetDlgItem(BoxOf(k), ID_INDEX_LABEL)).find(" -->WEIGHT"), std::string::npos);
    EXPECT_EQ(Rows(k, 2),
              (std::vector<std::vector<std::string>>{{"0", "0"}, {"1", "0"}, {"2", "0"}, {"3", "0"}}));
    SendMessageA(GetDlgItem(BoxOf(k), ID_INDEX_AUTO), BM_CLICK, 0, 0);
    EXPECT_EQ(INDEXBOX[k].AUTOUPD, 1);
    ASSERT_TRUE(StepTo(67));
    EXPECT_EQ(Rows(k, 2),
              (std::vector<std::vector<std::string>>{{"0", "0"}, {"1", "0"}, {"2", "300"}, {"3", "0"}}));
}

TEST_F(IndexBoxes, AbsurdBoundsListAHundredRowsAndTheEleventhBoxIsRefused) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const int32_t huge = Global("HUGE", 1);
    const int32_t k = OpenBox(huge);
    ASSERT_GE(k, 0) << Boxes();
    EXPECT_EQ(INDEXBOX[k].VLBOUND[0], -2000000000);
    EXPECT_EQ(INDEXBOX[k].VUBOUND[0], 2000000000);
    // The element shown stays the one chosen before the bounds were overwritten: rows from 0 on,
    // the two allocated elements first, never more than 100 rows.
    const auto rows = Rows(k, 2);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(rows[99][0], "99");
    Press(k, ID_INDEX_PAGEP);
    EXPECT_EQ(Rows(k, 1)[0][0], "100");
    Press(k, ID_INDEX_PAGEL);
    Press(k, ID_INDEX_PAGEL);
    EXPECT_EQ(Rows(k, 1)[0][0], "-100");

    const int32_t total = Global("TOTAL");
    boxes().take();
    Select(total);
    Command(533);
    EXPECT_EQ(Taken().front().text, "Not an array, Select an other variable");
    for (int n = 2; n <= INDEXBOXMAX + 1; ++n) ASSERT_GE(OpenBox(huge), 0) << n;
    boxes().take();
    Select(huge);
    Command(533);
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Index selection");
    EXPECT_EQ(refused[0].text, "Maximum of dialog boxes (INDEXBOXMAX+1= 10) reached");
}

}  // namespace
}  // namespace sextant
