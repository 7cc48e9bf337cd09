// The memory dump on the real main window with values.exe: the real bytes of known globals in every
// display type and base chosen in "Manage dump", the columns of each type, stepping by cell, line
// and page, a string dumped by its characters, a pointer followed, a cell edited that the program
// then uses, the copy of lines and cells, and the hand-overs to a watch and to break on value.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/small_dialogs_win32.h"
#include "win/values_session.h"

namespace sextant::test {
namespace {

// The control of the dump dialog whose caption is `text`.
HWND Control(HWND box, const std::string& text) {
    // The caption must match in full, so "+" does not find "++". The walk covers direct children
    // in z-order and the first match wins; no match gives null.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == text) return child;
    return nullptr;
}
// A failed assertion here leaves just this helper, and the calling test goes on. BM_CLICK is sent,
// not posted, so the button's handler has run by the time the call returns and callers can check
// the dump's state on the next line.
void Click(HWND box, const std::string& caption) {
    HWND button = Control(box, caption);
    ASSERT_NE(button, nullptr) << caption;
    SendMessageA(button, BM_CLICK, 0, 0);
}
// The dialog's address box, edited as the user types into it.
HWND AddressBox(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SameClass(ClassOf(child), "Edit")) return child;
    return nullptr;
}
void TypeAddress(HWND box, uint32_t address) {
    // Setting the text of a single-line edit makes it notify its parent as typing does, so no
    // separate WM_COMMAND is needed here. The address is written in decimal.
    SetWindowTextA(AddressBox(box), std::to_string(address).c_str());
}
HWND TypeList(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SameClass(ClassOf(child), "ComboBox")) return child;
    return nullptr;
}
// A display type chosen by its name in the dialog's list.
void ChooseType(HWND box, const std::string& name) {
    HWND list = TypeList(box);
    ASSERT_NE(list, nullptr);
    const LRESULT at = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(at, 0) << name;
    // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE. The notification is
    // therefore sent by hand below, otherwise the dialog would not learn of the new type.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

class Dump : public ValuesSession {
protected:
    // values.exe stopped before the loop (line 18), the Integer i dumped from the variable tree and
    // the dump dialog opened by a right click on the list.
    HWND OpenOnI() {
        if (!Start() || !StepTo(18)) return nullptr;
        Select("I");
        // Command 530 dumps the selected variable, so the selection has to come first. The context
        // menu message then opens the dialog for that dump.
        Command(530);
        SendMessageA(WINDMAIN, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(LISTVIEW1), 0);
        return HDUMPBX;
    }
};

// One row of the table below. The cells listed may be fewer than the line holds; just that many
// are compared.
struct DumpCase {
    const char* variable;  // the dump starts at its address
    const char* type;      // as the dialog lists it
    bool hex;
    std::vector<std::string> cells;  // the first cells of line 1
};
// GoogleTest finds this by argument-dependent lookup and prints it for a failing case, in place of
// the raw bytes of the struct. It has to stay in the namespace of DumpCase.
void PrintTo(const DumpCase& c, std::ostream* out) {
    *out << c.variable << " as " << c.type << (c.hex ? " in hexadecimal" : "");
}

class DumpTypes : public Dump, public ::testing::WithParamInterface<DumpCase> {};

// The globals from b on lie in .data as -5, 200, -300, 60000 (each in 4 bytes); from i on as
// 123456, 3000000000, the Longint -5000000000 and the Ulongint 10000000000; then the Single 1.5,
// four zero bytes and the Double -2.25.
const DumpCase DUMP_CASES[] = {
    {"B",
     "Byte",
     false,
     {"-5", "0", "0", "0", "-56", "0", "0", "0", "-44", "-2", "0", "0", "96", "-22", "0", "0"}},
    {"B", "uByte", false, {"251", "0", "0", "0", "200", "0", "0", "0", "212", "254", "0", "0", "96", "234"}},
    {"B", "Byte", true, {"FB", "00", "00", "00", "C8", "00", "00", "00", "D4", "FE"}},
    {"B", "Short", false, {"251", "0", "200", "0", "-300", "0", "-5536", "0"}},
    {"B", "uShort", false, {"251", "0", "200", "0", "65236", "0", "60000", "0"}},
    {"B", "uShort", true, {"00FB", "0000", "00C8", "0000", "FED4", "0000", "EA60", "0000"}},
    {"I", "Integer", false, {"123456", "-1294967296", "-705032704", "-2"}},
    {"I", "uInteger", false, {"123456", "3000000000", "3589934592", "4294967294"}},
    {"I", "Integer", true, {"0001E240", "B2D05E00", "D5FA0E00", "FFFFFFFE"}},
    {"LI", "Longint", false, {"-5000000000", "10000000000"}},
    {"LI", "uLongint", false, {"18446744068709551616", "10000000000"}},
    {"LI", "Longint", true, {"FFFFFFFED5FA0E00", "00000002540BE400"}},
    {"SG", "Single", false, {"1.5", "0", "0", "-2.03125"}},
    {"DB", "Double", false, {"-2.25"}},
};

// The same bytes are read again in each type. At B + 12 lie 60 EA 00 00: as Short the first cell
// is 60000 - 65536 = -5536, as uShort 60000. At I + 8 the low half of -5000000000 is D5FA0E00,
// which is -705032704 as Integer, and the high half is -2. The fourth Single from SG is the upper
// half of the Double -2.25, C0020000, hence -2.03125.
TEST_P(DumpTypes, TheCellsShowTheRealBytesInTheChosenTypeAndBase) {
    const DumpCase& c = GetParam();
    HWND box = OpenOnI();
    ASSERT_NE(box, nullptr) << Boxes();
    EXPECT_EQ(TextOf(box), "Manage dump");
    ChooseType(box, c.type);
    if (c.hex) Click(box, "Hex");
    TypeAddress(box, AddressOf(c.variable));
    // The capital D sets this caption apart from the one at opening, so it shows that the typed
    // address was accepted.
    EXPECT_EQ(TextOf(box), "Manage Dump");
    EXPECT_EQ(DUMPADR, AddressOf(c.variable));
    EXPECT_EQ(Cell(0, 0), std::to_string(AddressOf(c.variable)));
    std::vector<std::string> cells = Cells(0);
    // The size is checked before the resize: a line that is too short would otherwise be padded
    // with empty strings, and the comparison would report those instead of the missing cells.
    ASSERT_GE(cells.size(), c.cells.size());
    cells.resize(c.cells.size());
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(Boxes(), "");
}

// Test names may hold only letters, digits and underscores and must be unique in the suite. The
// suffix keeps "B_Byte" and "B_Byte_hex" apart.
std::string CaseName(const ::testing::TestParamInfo<DumpCase>& info) {
    return std::string(info.param.variable) + "_" + info.param.type + (info.param.hex ? "_hex" : "");
}
INSTANTIATE_TEST_SUITE_P(Values, DumpTypes, ::testing::ValuesIn(DUMP_CASES), CaseName);

TEST_F(Dump, EachTypeHasItsColumnsAndAFloatInHexIsRefused) {
    HWND box = OpenOnI();
    ASSERT_NE(box, nullptr) << Boxes();
    EXPECT_EQ(LVTYP, 1) << "an Integer dumps as Integer";
    EXPECT_EQ(DUMPADR, AddressOf("I"));
    struct Columns {
        const char* type;
        int count;
        const char* last;  // the heading of the last value column
    };
    // A line covers 16 bytes in each of these types, so the columns number 16 divided by the cell
    // size, and the last heading is 16 less that size: for Short 8 columns ending at +14. Column 0
    // is the address, which puts the characters at count + 1.
    for (const Columns& c :
         {Columns{"Byte", 16, "+15"}, Columns{"Short", 8, "+14"}, Columns{"Integer", 4, "+12"},
          Columns{"Longint", 2, "+08"}, Columns{"Double", 2, "+08"}}) {
        ChooseType(box, c.type);
        EXPECT_EQ(LVNBCOL, c.count) << c.type;
        EXPECT_EQ(Heading(0), "ADDRESS");
        EXPECT_EQ(Heading(1), "+00");
        EXPECT_EQ(Heading(c.count), c.last) << c.type;
        EXPECT_EQ(Heading(c.count + 1), "ASCII");
    }
    ChooseType(box, "Single");
    Boxes();
    Click(box, "Hex");
    const std::vector<RecordedBox> shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error format");
    EXPECT_EQ(shown[0].text, "Impossible to display single or double in hex\rRetry with another format");
    EXPECT_EQ(Cell(0, 1), "") << "the line's values stay empty";
    EXPECT_EQ(Cell(0, 0), std::to_string(AddressOf("I")));
    Click(box, "Dec");
    EXPECT_EQ(Boxes(), "");
}

TEST_F(Dump, PlusAndMinusMoveByACellOnOneLineAndByPagesAndAnUnreadableAddressIsRefused) {
    HWND box = OpenOnI();
    ASSERT_NE(box, nullptr) << Boxes();
    // The number of lines decides what "+" does: with one line it moves by a cell, with several by
    // a line of 16 bytes. The steps checked below rest on this starting layout.
    ASSERT_EQ(DUMPLIG, 1) << "the normal layout shows one line";
    const uint32_t i = AddressOf("I");
    ChooseType(box, "Double");
    Click(box, "+");
    EXPECT_EQ(DUMPADR, i + 8) << "one Double cell";
    EXPECT_EQ(TextOf(AddressBox(box)), std::to_string(i + 8));
    Click(box, "-");
    EXPECT_EQ(DUMPADR, i);
    Click(box, "++");
    EXPECT_EQ(DUMPADR, i + 16) << "one page of one line";
    Click(box, "--");
    EXPECT_EQ(DUMPADR, i);

    TypeAddress(box, 0xFFFFF000);  // never mapped for a 32-bit program
    EXPECT_EQ(TextOf(box), "Invalid Memory Address");
    EXPECT_EQ(DUMPADR, i) << "the dump stays where it was";
    TypeAddress(box, i);
    EXPECT_EQ(TextOf(box), "Manage Dump");

    // Enlarged, the dump shows more lines and "+" moves by a line.
    SendMessageA(WINDMAIN, WM_COMMAND, 132, 0);
    // With several lines "+" adds 16 instead of the 8 of a Double cell. The first line then starts
    // at i + 16 and the second, row 1, at i + 32.
    ASSERT_GT(DUMPLIG, 1);
    Click(box, "+");
    EXPECT_EQ(DUMPADR, i + 16);
    EXPECT_EQ(ListView_GetItemCount(LISTVIEW1), DUMPLIG);
    EXPECT_EQ(Cell(1, 0), std::to_string(i + 32));
    // Command 132 toggles the layout, so sending it again brings back the single line.
    SendMessageA(WINDMAIN, WM_COMMAND, 132, 0);
    EXPECT_EQ(DUMPLIG, 1);
}

TEST_F(Dump, AStringDumpsItsCharactersAndAPointerIsFollowed) {
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();
    Select("S");
    Command(530);
    EXPECT_EQ(LVTYP, 2);
    uint32_t data = 0;
    // The first four bytes of the string's descriptor point to its characters. Starting from zero,
    // a read that fills nothing shows up as a mismatch below and not as a random value.
    DBGMEM()->read(AddressOf("S"), &data, 4);
    EXPECT_EQ(DUMPADR, data) << "the characters, not the descriptor";
    const std::vector<std::string> first{Cell(0, 1), Cell(0, 2), Cell(0, 3), Cell(0, 4), Cell(0, 5)};
    EXPECT_EQ(first, (std::vector<std::string>{"65", "65", "65", "65", "0"}));
    // With 16 one-byte columns after the address, the characters are in column 17. The zero byte
    // that ends the string is shown there as a dot.
    EXPECT_EQ(Cell(0, 17).substr(0, 5), "AAAA.");

    // The Double pointer: its target dumped, and followed from an Integer cell by Ctrl+click.
    Select("PD");
    // Command 547 dumps what the pointer points to, while 530 further down dumps the four bytes of
    // the pointer itself.
    Command(547);
    EXPECT_EQ(DUMPADR, AddressOf("DB"));
    Select("PD");
    Command(530);
    EXPECT_EQ(LVTYP, 8) << "a pointer dumps as Uinteger";
    EXPECT_EQ(Cell(0, 1), std::to_string(AddressOf("DB")));
    // The arguments are line, column and key. With Ctrl the value in the cell becomes the new dump
    // address, and no edit box opens.
    DUMP_UPDATE({0, 1, DUMPKEY_CTRL});
    EXPECT_EQ(DUMPADR, AddressOf("DB"));
    Select("I");
    Command(547);
    const std::vector<RecordedBox> refused = boxes().take();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Dumping pointed data");
    EXPECT_EQ(refused[0].text, "The selected variable is not a pointer");
}

// A left click on the list as the mouse makes it: the list's own notification reaches the dump.
void ClickCell(int line, int col) {
    // LVM_GETSUBITEMRECT takes its input through the rectangle: top holds the column and left the
    // part wanted. LVIR_LABEL matters for column 0, where LVIR_BOUNDS would give the whole row and
    // the click would land in its middle.
    RECT cell{};
    cell.top = col;
    cell.left = LVIR_LABEL;
    SendMessageA(LISTVIEW1, LVM_GETSUBITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // Both messages are posted because a list view, on button down, runs its own loop waiting for
    // the mouse to move or the button to come up. A sent button down would block before the
    // release was queued. Callers must pump messages to see the effect.
    PostMessageA(LISTVIEW1, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(LISTVIEW1, WM_LBUTTONUP, 0, at);
}

TEST_F(Dump, AClickOnTheListSelectsALineOrEditsACell) {
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();
    Select("I");
    Command(530);
    ASSERT_EQ(HDUMPBX, nullptr);
    ClickCell(0, 0);
    EXPECT_TRUE(PumpUntil([] { return HDUMPBX != nullptr; })) << "the address column opens the dialog";
    EXPECT_EQ(COPYBEG, 0);
    EXPECT_EQ(COPYEND, 0);
    std::string title;
    // The script must exist before the click, since it answers the edit box while that box is
    // open. Column 2 is the second Integer cell, hence I + 4, which is where UI lies; the title
    // counts lines from 1.
    ValuesScript script({[&](HWND box) {
        title = TextOf(box);
        Press(box, 104);  // "Cancel"
    }});
    ClickCell(0, 2);
    EXPECT_TRUE(PumpUntil([&] { return script.done(); }));
    EXPECT_EQ(title, "Changing value in memory : Adr=" + std::to_string(AddressOf("I") + 4) +
                         " (Line=1 / Column=2)");
    EXPECT_EQ(Read<uint32_t>("UI"), 3000000000u) << "cancelled: nothing written";
    BX_CLOSING();
    EXPECT_EQ(HDUMPBX, nullptr) << "closed with the other boxes";
}

TEST_F(Dump, AnEditedCellIsWrittenAndTheProgramUsesIt) {
    ASSERT_TRUE(Start() && StepTo(32)) << Boxes();
    Select("I");
    Command(530);
    std::string title, shown;
    {
        ValuesScript script({[&](HWND box) {
            title = TextOf(box);
            shown = ItemText(box, 101);
            Type(box, 101, "5000");
            Press(box, 103);
        }});
        // Called directly and not through a posted click, the edit is over when this returns, so
        // the script can be checked without pumping.
        DUMP_UPDATE({0, 1, 0});
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(title,
              "Changing value in memory : Adr=" + std::to_string(AddressOf("I")) + " (Line=1 / Column=1)");
    EXPECT_EQ(shown, "123466");
    EXPECT_EQ(Read<int32_t>("I"), 5000);
    EXPECT_EQ(Cell(0, 1), "5000") << "the dump refilled";
    EXPECT_NE(TreeLine("I").find("=5000"), std::string::npos) << TreeLine("I");
    ASSERT_TRUE(Step(RUN_STEP));
    EXPECT_EQ(Read<int32_t>("TOTAL"), 5001) << "total = i + 1 ran with the value written";

    // A click on the character column edits nothing.
    DUMP_UPDATE({0, LVNBCOL + 1, 0});
    const std::vector<RecordedBox> refused = boxes().take();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Change value error");
    EXPECT_EQ(refused[0].text, "Not possible with this column");
}

TEST_F(Dump, LinesAndCellsAreCopiedAndAReversedRangeIsRefused) {
    HWND box = OpenOnI();
    ASSERT_NE(box, nullptr) << Boxes();
    SendMessageA(WINDMAIN, WM_COMMAND, 132, 0);  // enlarged: several lines
    ASSERT_GT(DUMPLIG, 3);
    const uint32_t i = AddressOf("I");
    // Clicks in the address column mark whole lines. Rows 1 and 2 cover i + 16 up to i + 2 * 16 +
    // 15 = i + 47.
    DUMP_UPDATE({1, 0, 0});
    DUMP_UPDATE({2, 0, 0});
    EXPECT_NE(Control(box, std::to_string(i + 16)), nullptr) << "the range's first byte, on line 2";
    EXPECT_NE(Control(box, std::to_string(i + 47)), nullptr) << "its last byte, on line 3";
    Click(box, "Copy to CB");
    ASSERT_TRUE(OpenClipboard(WINDMAIN));
    HANDLE data = GetClipboardData(CF_TEXT);
    // The clipboard owns this memory, so the text is copied into a string before the handle is
    // unlocked and the clipboard closed.
    const std::string copied = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    const size_t eol = copied.find("\r\n");
    ASSERT_NE(eol, std::string::npos) << copied;
    // The address is right-aligned in 15 characters and followed by " = ", 18 characters in all.
    EXPECT_EQ(copied.substr(0, 18),
              std::string(15 - std::to_string(i + 16).size(), ' ') + std::to_string(i + 16) + " = ");
    EXPECT_EQ(copied.find("\r\n", eol + 2) + 2, copied.size()) << "two lines";

    // Row 0 lies above the start of the marked range, so taking it as the end would reverse the
    // range.
    DUMP_UPDATE({0, 0, 0});
    const std::vector<RecordedBox> refused = boxes().take();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Copy dump");
    EXPECT_EQ(refused[0].text, "Error : upper limit < lower limit");
    Click(box, "Reset");
    EXPECT_EQ(COPYBEG, DUMPNONE);
    // With Shift a single cell is marked. Its copy has neither the padding nor the line end of
    // copied lines.
    DUMP_UPDATE({0, 2, DUMPKEY_SHIFT});
    EXPECT_EQ(COPYCOL, 2);
    Click(box, "Copy to CB");
    ASSERT_TRUE(OpenClipboard(WINDMAIN));
    data = GetClipboardData(CF_TEXT);
    const std::string cell = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(cell, std::to_string(i + 4) + " = -1294967296") << "the cell as the dump shows it";
    SendMessageA(WINDMAIN, WM_COMMAND, 132, 0);
}

TEST_F(Dump, TheDumpAddressBecomesAWatchAndABreakOnMemory) {
    HWND box = OpenOnI();
    ASSERT_NE(box, nullptr) << Boxes();
    const uint32_t sg = AddressOf("SG");
    ChooseType(box, "Single");
    TypeAddress(box, sg);
    Click(box, "Add watched");
    ASSERT_EQ(WTCHCPT, 1);
    EXPECT_EQ(WTCH[0].ADR, sg);
    // 11 is the watch's type number for Single, taken over from the type chosen in the dump.
    EXPECT_EQ(WTCH[0].TYP, 11);
    EXPECT_EQ(WTCH[0].PSK, WTCH_MEMORY);

    // A Single cell stops the run once it passes 4 (at the third turn, after line 27).
    {
        ValuesScript script({[&](HWND dialog) {
            EXPECT_EQ(TextOf(dialog), "Test for break on value");
            Type(dialog, 101, "4");
            // The list counts from 0 and the comparison codes from 1, hence the subtraction.
            Choose(dialog, 102, BRKV_GT - 1);
            Press(dialog, 103);
        }});
        Click(box, "--> Break on mem");
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(HDUMPBX, nullptr) << "the dump dialog closes";
    ASSERT_TRUE(BRKV_ACTIVE());
    EXPECT_EQ(TextOf(BRKVHND), "MEMORY [" + std::to_string(sg) + "]<Single>=1.5 Stop if it becomes >4");
    // The answer is set before the run, because the question comes up at the stop, while Step is
    // still under way. Yes removes the condition, which the last two checks confirm.
    boxes().answer(SX_IDYES);
    ASSERT_TRUE(Step(RUN_RUN)) << Boxes();
    EXPECT_EQ(Line(), 28);
    EXPECT_EQ(Read<int32_t>("K"), 3);
    EXPECT_EQ(STOPCODE, 5) << "Break mem";
    const std::vector<RecordedBox> asked = boxes().take();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Break on var");
    EXPECT_EQ(asked[0].text,
              "Current value=4.5\rNB : Not yet updated in Proc/Var panel\r\rRemove break condition ?");
    EXPECT_FALSE(BRKV_ACTIVE()) << "removed on yes";
    EXPECT_EQ(TextOf(BRKVHND), "Break on var");
}

}  // namespace
}  // namespace sextant::test
