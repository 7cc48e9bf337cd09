// Break on value on the real main window with values.exe: a condition set from the variable tree
// through the dialog "Test for break on value" stops a run at the first line after it holds, for
// integers of every width, strings and Zstrings; the question, the label and menu item, the kept
// condition; a Single refused as a variable, and a reference value out of range refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

#include "engine/proc_tracking.h"
#include "ui/menus_win32.h"
#include "win/values_session.h"

namespace sextant::test {
namespace {

constexpr int ID_VALUE = 101, ID_OPERATOR = 102, ID_APPLY = 103;

class BreakOnValue : public ValuesSession {
protected:
    // "Break on var value" on the variable's line, answered with the operator and the value.
    void SetCondition(const std::string& variable, int8_t op, const std::string& value) {
        Select(variable);
        ValuesScript script({[&](HWND box) {
            Type(box, ID_VALUE, value);
            Choose(box, ID_OPERATOR, op - 1);
            Press(box, ID_APPLY);
        }});
        Command(532);
        EXPECT_TRUE(script.done());
    }
};

struct Condition {
    const char* variable;
    int8_t op;
    const char* value;
    int32_t stop_line;  // the line after the assignment that made it hold
    int32_t turn;       // k when it stops
    const char* shown;  // the current value in the question
};
void PrintTo(const Condition& c, std::ostream* out) {
    *out << c.variable << " " << BRKV_OPTEXT(c.op) << " " << c.value;
}

class Conditions : public BreakOnValue, public ::testing::WithParamInterface<Condition> {};

// The loop of lines 19 to 30 changes each variable once a turn, k counting the turns from 1.
const Condition CONDITIONS[] = {
    {"B", BRKV_LT, "-7", 20, 3, "=-8"},          // -5 falls by one: a signed byte below -7
    {"UB", BRKV_GT, "202", 21, 3, "=203"},       // 200 rises
    {"SH", BRKV_LE, "-303", 22, 3, "=-303"},     // -300 falls
    {"USH", BRKV_GE, "60003", 23, 3, "=60003"},  // 60000 rises
    {"I", BRKV_GT, "123458", 24, 3, "=123459"},  // 123456 rises
    {"UI", BRKV_EQ, "3000000003", 25, 3, "=3000000003"},
    {"LI", BRKV_LT, "-5000000002", 26, 3, "=-5000000003"},
    {"ULI", BRKV_NE, "10000000000", 27, 1, "=10000000001"},
    {"S", BRKV_NE, "AAAA", 30, 1, "=BAAA"},  // its first character becomes "B", "C", ...
    {"S", BRKV_EQ, "DAAA", 30, 3, "=DAAA"},
    {"Z", BRKV_EQ, "Dzzz", 31, 3, "=Dzzz"},
};

TEST_P(Conditions, ARunStopsAtTheFirstLineAfterTheConditionHolds) {
    const Condition& c = GetParam();
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();  // the String assigned
    SetCondition(c.variable, c.op, c.value);
    ASSERT_TRUE(BRKV_ACTIVE()) << Boxes();
    const std::string label = TextOf(BRKVHND);
    EXPECT_NE(label.find(std::string(" Stop if it becomes ") + BRKV_OPTEXT(c.op) + c.value),
              std::string::npos)
        << label;
    EXPECT_EQ(MENU_GETTXT(MENUVAR, 532), label.substr(0, 99));

    boxes().answer(SX_IDNO);
    ASSERT_TRUE(Step(RUN_RUN)) << Boxes();
    EXPECT_EQ(Line(), c.stop_line);
    EXPECT_EQ(Read<int32_t>("K"), c.turn);
    EXPECT_EQ(STOPCODE, 4) << "Break var";
    const std::vector<RecordedBox> asked = boxes().take();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Break on var");
    EXPECT_EQ(asked[0].text, std::string("Current value") + c.shown +
                                 "\rNB : Not yet updated in Proc/Var panel\r\rRemove break condition ?");
    // Kept: the label shows the value it stopped on, and the next run stops at once, the condition
    // still holding; removed on yes, the run goes to the end.
    EXPECT_TRUE(BRKV_ACTIVE());
    EXPECT_NE(TextOf(BRKVHND).find(std::string(">") + c.shown + " Stop if it becomes "), std::string::npos)
        << TextOf(BRKVHND);
    boxes().answer(SX_IDYES);
    ASSERT_TRUE(Step(RUN_RUN)) << Boxes();
    EXPECT_EQ(boxes().take().size(), 1u) << "asked again";
    EXPECT_FALSE(BRKV_ACTIVE()) << "removed on yes";
    EXPECT_EQ(TextOf(BRKVHND), "Break on var");
    boxes().answer(SX_IDOK);
    RUN_RUN();
    EXPECT_TRUE(PumpUntil([] { return PRUN == 0; }));
    for (const RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Break on var");
}

std::string ConditionName(const ::testing::TestParamInfo<Condition>& info) {
    return std::string(info.param.variable) + "_" + std::to_string(info.index);
}
INSTANTIATE_TEST_SUITE_P(Values, Conditions, ::testing::ValuesIn(CONDITIONS), ConditionName);

TEST_F(BreakOnValue, ASingleIsRefusedAndAValueOutOfRangeCannotBeApplied) {
    ASSERT_TRUE(Start()) << Boxes();
    Select("SG");
    Command(532);
    std::vector<RecordedBox> refused = boxes().take();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Break on var selection error");
    EXPECT_EQ(refused[0].text, "Only [unsigned] Byte, Short, integer, longint or z/f/string");

    struct Refusal {
        const char* variable;
        const char* value;
        const char* title;
        const char* current;  // the value the box opens with
    };
    for (const Refusal& r :
         {Refusal{"UB", "300", "min 0,max 255", "200"}, Refusal{"B", "-129", "min -128,max 127", "-5"},
          Refusal{"I", "2147483648", "min -2147483648,max +2147483647", "123456"},
          Refusal{"UI", "-1", "min 0,max 4294967295", "3000000000"},
          Refusal{"ULI", "-5", "min 0,max 18446744073709551615", "10000000000"}}) {
        Select(r.variable);
        std::string title, opened;
        bool still_open = false;
        size_t operators = 0;
        ValuesScript script({[&](HWND box) {
                                opened = ItemText(box, ID_VALUE);
                                operators = static_cast<size_t>(
                                    SendDlgItemMessageA(box, ID_OPERATOR, CB_GETCOUNT, 0, 0));
                                Type(box, ID_VALUE, r.value);
                                Press(box, ID_APPLY);
                            },
                            [&](HWND box) {
                                title = TextOf(box);
                                still_open = IsWindowVisible(box) != FALSE;
                                SendMessageA(box, WM_CLOSE, 0, 0);
                            }});
        Command(532);
        EXPECT_TRUE(script.done()) << r.variable;
        EXPECT_EQ(title, r.title) << r.variable;
        EXPECT_TRUE(still_open) << r.variable;
        EXPECT_EQ(operators, 6u) << "numbers are ordered";
        EXPECT_EQ(opened, r.current) << r.variable;
        EXPECT_FALSE(BRKV_ACTIVE()) << r.variable;
    }
    // Strings compare for equality only.
    Select("S");
    size_t operators = 0;
    ValuesScript script({[&](HWND box) {
        operators = static_cast<size_t>(SendDlgItemMessageA(box, ID_OPERATOR, CB_GETCOUNT, 0, 0));
        SendMessageA(box, WM_CLOSE, 0, 0);
    }});
    Command(532);
    EXPECT_EQ(operators, 2u);
    EXPECT_EQ(Boxes(), "");
}

TEST_F(BreakOnValue, TheLabelChangesTheConditionAndDeleteRemovesIt) {
    ASSERT_TRUE(Start()) << Boxes();
    SetCondition("I", BRKV_GT, "123458");
    ASSERT_TRUE(BRKV_ACTIVE());
    std::string opened;
    ValuesScript script({[&](HWND box) {
        opened = ItemText(box, ID_VALUE);
        Press(box, 104);  // "Delete"
    }});
    SendMessageA(WINDMAIN, WM_COMMAND, MAKEWPARAM(ID_BRKV, STN_CLICKED), reinterpret_cast<LPARAM>(BRKVHND));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(opened, "123458") << "the active reference value";
    EXPECT_FALSE(BRKV_ACTIVE());
    EXPECT_EQ(TextOf(BRKVHND), "Break on var");
    EXPECT_EQ(MENU_GETTXT(MENUVAR, 532), "Break on var");
    // No condition: a run goes to the end without a question.
    boxes().answer(SX_IDOK);
    RUN_RUN();
    EXPECT_TRUE(PumpUntil([] { return PRUN == 0; }));
    for (const RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Break on var");
}

// watches.exe: Tick's local count lives in a frame that the next call of Tick builds at the same
// place; values is sized, made larger (its storage moves) and then smaller than element 2.
TEST_F(BreakOnValue, AConditionOnALocalGoesWithItsInstance) {
    ASSERT_TRUE(Start("watches.exe") && StepTo(12)) << Boxes();
    VAR_NAMES names;
    names[1] = "COUNT";
    const int32_t row = VAR_SEARCH(PROCRNB, names, 1, 0);
    ASSERT_GT(row, 0);
    TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
    ValuesScript script({[&](HWND box) {
        Type(box, ID_VALUE, "1094861633");  // its value in the first call
        Choose(box, ID_OPERATOR, BRKV_NE - 1);
        Press(box, ID_APPLY);
    }});
    Command(532);
    ASSERT_TRUE(BRKV_ACTIVE()) << Boxes();
    EXPECT_EQ(BRKV.PSK, static_cast<int32_t>(PROCR[PROCRNB].SK));
    // Kept, it would hold in the second call, whose count starts at 0 at the same address.
    RUN_RUN();
    EXPECT_TRUE(PumpUntil([] { return PRUN == 0; }));
    for (const RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Break on var") << b.text;
    EXPECT_FALSE(BRKV_ACTIVE());
    EXPECT_EQ(TextOf(BRKVHND), "Break on var");
}

TEST_F(BreakOnValue, AConditionOnAnArrayElementFollowsItsStorageAndGoesWhenItShrinks) {
    ASSERT_TRUE(Start("watches.exe") && StepTo(17)) << Boxes();
    const int32_t row = Global("VALUES", 1);
    ASSERT_GT(row, 0);
    // Element 2 chosen, as the index selection does.
    VRR[row].IX[0] = 2;
    VAR_SH();
    FBARRAY before;
    ASSERT_TRUE(FBARRAY_READ(VRR[row].INI, before));
    ASSERT_EQ(VRR[row].AD, before.PTR + 8);
    TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[row].TV));
    ValuesScript script({[&](HWND box) {
        Type(box, ID_VALUE, "9");
        Press(box, ID_APPLY);
    }});
    Command(532);
    ASSERT_TRUE(BRKV_ACTIVE()) << Boxes();

    boxes().answer(SX_IDNO);
    ASSERT_TRUE(Step(RUN_RUN)) << Boxes();
    EXPECT_EQ(Line(), 22) << "values(2) = 9 in the storage the array moved to";
    FBARRAY moved;
    ASSERT_TRUE(FBARRAY_READ(VRR[row].INI, moved));
    EXPECT_NE(moved.PTR, before.PTR);
    EXPECT_EQ(BRKV.ADR, moved.PTR + 8);
    EXPECT_EQ(boxes().take().size(), 1u);

    RUN_RUN();
    EXPECT_TRUE(PumpUntil([] { return PRUN == 0; }));
    for (const RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Break on var") << b.text;
    EXPECT_FALSE(BRKV_ACTIVE()) << "dropped with the element";
}

}  // namespace
}  // namespace sextant::test
