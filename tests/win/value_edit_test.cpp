// The value editor on the real main window with values.exe: each type's range refused with its
// title and nothing written, an accepted value written in the type's width, a Boolean, a pointer's
// chain with the value it points to changed, a null pointer, and a String sent to the dump.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "win/values_session.h"

namespace sextant::test {
namespace {

constexpr int ID_APPLY = 1, ID_CANCEL = 2, ID_PTRDUMP = 3, ID_VALUE = 101, ID_POINTED = 102;

// Looks at direct children only, and the whole text must match.
bool HasChildText(HWND box, const std::string& text) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == text) return true;
    return false;
}

std::vector<uint8_t> Bytes(uint32_t address, size_t size) {
    std::vector<uint8_t> bytes(size);
    DBGMEM()->read(address, bytes.data(), size);
    return bytes;
}

// The length of `written` also decides how many bytes are read before and after the edit, so it
// must be the full width of the type. The bytes are in memory order, low byte first.
struct EditCase {
    const char* variable;
    const char* opens;    // the field's value on opening
    const char* refused;  // nullptr: the type has no range
    const char* title;
    const char* accepted;
    std::vector<uint8_t> written;
};
// GoogleTest finds this by name when it prints a parameter. A null `refused` is replaced by a word
// because streaming a null char pointer is undefined.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.variable << " refusing " << (c.refused ? c.refused : "nothing") << ", given " << c.accepted;
}

class ValueEdit : public ValuesSession, public ::testing::WithParamInterface<EditCase> {};

// Most refused values lie one step outside the range, such as 128 for a maximum of 127. The
// accepted ones sit at or next to a limit where there is one: -9223372036854775807 is the minimum
// plus one, hence 01 first and 80 last. For the floating types the bytes are the IEEE encoding:
// 2.5 is 0x40200000, stored as 00 00 20 40.
const EditCase EDIT_CASES[] = {
    {"B", "-5", "128", "min -128,max 127", "-128", {0x80}},
    {"UB", "200", "256", "min 0,max 255", "255", {0xFF}},
    {"I", "123456", "2147483648", "min -2147483648,max +2147483647", "2147483647", {0xFF, 0xFF, 0xFF, 0x7F}},
    {"USH", "60000", "65536", "min 0,max 65535", "65535", {0xFF, 0xFF}},
    {"UI", "3000000000", "4294967296", "min 0,max 4294967295", "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"LI",
     "-5000000000",
     "-1e19",
     "min -9223372036854775808,max 9223372036854775807",
     "-9223372036854775807",
     {0x01, 0, 0, 0, 0, 0, 0, 0x80}},
    {"ULI",
     "10000000000",
     "-1",
     "min 0,max 18446744073709551615",
     "18446744073709551615",
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"FLAG", "1", "2", "Authorized value only 0 or 1", "0", {0x00}},
    {"SG", "1.5", nullptr, "", "2.5", {0x00, 0x00, 0x20, 0x40}},
    {"DB", "-2.25", nullptr, "", "-0.5", {0, 0, 0, 0, 0, 0, 0xE0, 0xBF}},
};

TEST_P(ValueEdit, OutOfRangeIsRefusedWithTheTitleAndAnAcceptedValueIsWritten) {
    const EditCase& c = GetParam();
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();
    const uint32_t address = AddressOf(c.variable);
    const std::vector<uint8_t> before = Bytes(address, c.written.size());
    std::string opened, title = "(not shown)";
    bool open_after_refusal = false, unchanged = false, open_without_change = false;
    Select(c.variable);
    // The script has to exist before Command, which sends its message synchronously and returns
    // only after the modal dialog ends. Its timer runs one step per tick inside the dialog's loop,
    // so each step sees what the previous press left behind.
    ValuesScript script({[&](HWND box) {
                            EXPECT_EQ(TextOf(box), "Edit var value (Be carefull)");
                            opened = ItemText(box, ID_VALUE);
                            Press(box, ID_APPLY);  // nothing typed: nothing happens
                        },
                        [&](HWND box) {
                            // Had the empty Apply closed the dialog, this step would find no box
                            // to run on and the flag would stay false.
                            open_without_change = IsWindowVisible(box) != FALSE;
                            if (c.refused) {
                                Type(box, ID_VALUE, c.refused);
                                Press(box, ID_APPLY);
                            }
                        },
                        [&](HWND box) {
                            title = TextOf(box);
                            open_after_refusal = IsWindowVisible(box) != FALSE;
                            // Compared before the accepted value is typed, so a refused value that
                            // reached memory would show here.
                            unchanged = Bytes(address, c.written.size()) == before;
                            Type(box, ID_VALUE, c.accepted);
                            Press(box, ID_APPLY);
                        }});
    Command(531);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(opened, c.opens);
    EXPECT_TRUE(open_without_change);
    // SG and DB have no refused value; their second step types nothing and the title is not
    // checked.
    if (c.refused) {
        EXPECT_EQ(title, c.title);
    }
    EXPECT_TRUE(open_after_refusal);
    EXPECT_TRUE(unchanged) << "nothing written before Apply";
    EXPECT_EQ(Bytes(address, c.written.size()), c.written);
    // A refusal is told in the dialog's title, so no message box is expected either.
    EXPECT_EQ(Boxes(), "");
}

// The variable becomes the test name's suffix, so names in the table must be unique and made of
// letters, digits or underscores.
std::string EditName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.variable; }
INSTANTIATE_TEST_SUITE_P(Values, ValueEdit, ::testing::ValuesIn(EDIT_CASES), EditName);

// A separate fixture, since tests built on ValueEdit need an EditCase parameter.
class ValueEditor : public ValuesSession {};

TEST_F(ValueEditor, APointerShowsItsTargetAndChangingThePointedValueKeepsThePointer) {
    ASSERT_TRUE(Start()) << Boxes();
    const uint32_t db = AddressOf("DB");
    const uint32_t pointer = Read<uint32_t>("PD");
    ASSERT_EQ(pointer, db);
    std::string address_field, pointed_field;
    bool chain = false;
    Select("PD");
    ValuesScript script({[&](HWND box) {
        // ID_VALUE holds the pointer's own value, the address in decimal, and ID_POINTED the value
        // found there. Only the second is typed over, so Apply must write to DB and leave PD
        // alone.
        address_field = ItemText(box, ID_VALUE);
        pointed_field = ItemText(box, ID_POINTED);
        chain = HasChildText(box, std::to_string(db)) && GetDlgItem(box, ID_PTRDUMP) != nullptr;
        Type(box, ID_POINTED, "-2.5");
        Press(box, ID_APPLY);
    }});
    Command(531);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(address_field, std::to_string(db));
    EXPECT_EQ(pointed_field, "-2.25");
    EXPECT_TRUE(chain) << "the address read at the level, and Ptr dump";
    EXPECT_EQ(Read<double>("DB"), -2.5);
    EXPECT_EQ(Read<uint32_t>("PD"), db) << "the pointer itself unchanged";
    // Read with no step or command in between, so the edit itself must have refreshed the tree.
    EXPECT_NE(TreeLine("DB").find("=-2.5"), std::string::npos) << TreeLine("DB");

    // "Ptr dump" points the dump at the Double.
    Select("PD");
    // Nothing presses Cancel here: the Ptr dump button has to end the dialog for Command to
    // return.
    ValuesScript dump({[&](HWND box) { Press(box, ID_PTRDUMP); }});
    Command(531);
    EXPECT_TRUE(dump.done());
    EXPECT_EQ(DUMPADR, db);
    EXPECT_EQ(LVTYP, 12);
    EXPECT_EQ(Cell(0, 1), "-2.5");
}

TEST_F(ValueEditor, ANullPointerHasNothingToChangeButItselfAndAStringGoesToTheDump) {
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();
    // Each flag starts opposite to what is expected, so a script step that never ran fails the
    // checks.
    bool null_label = false, pointed = true, ptrdump = true;
    Select("PN");
    ValuesScript script({[&](HWND box) {
        null_label = HasChildText(box, "Null address, Nothing to display");
        pointed = GetDlgItem(box, ID_POINTED) != nullptr;
        ptrdump = GetDlgItem(box, ID_PTRDUMP) != nullptr;
        Press(box, ID_CANCEL);
    }});
    Command(531);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(null_label);
    EXPECT_FALSE(pointed);
    EXPECT_FALSE(ptrdump);
    EXPECT_EQ(Read<uint32_t>("PN"), 0u);

    // No script is needed: the String is answered with a message box, which the recording sink
    // takes without waiting for anyone.
    Select("S");
    Command(531);
    const std::vector<RecordedBox> shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Edit variable error");
    EXPECT_EQ(shown[0].text, "Select only a numeric variable\rFor string use change with dump");
    // Compared with the value stored in S, the address of its characters, not with the address of
    // S itself.
    EXPECT_EQ(DUMPADR, Read<uint32_t>("S")) << "the String's characters dumped";
    EXPECT_EQ(Cell(0, 1), "65");
}

TEST_F(ValueEditor, TheWatchTreesEditAndDumpActOnTheWatchedValue) {
    ASSERT_TRUE(Start() && StepTo(18)) << Boxes();
    Select("USH");
    Command(536);  // "Set watched"
    // Stops the test here unless exactly one watch exists, because WTCH[0] is used from here on.
    ASSERT_EQ(WTCHCPT, 1) << Boxes();
    // The selected line of the watch tree tells the next two commands which value to act on, so it
    // must be chosen before they are sent.
    TreeView_SelectItem(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[0].TVL));
    Command(621);  // "Memory Dump"
    EXPECT_EQ(DUMPADR, AddressOf("USH"));
    EXPECT_EQ(LVTYP, 6);
    EXPECT_EQ(Cell(0, 1), "60000");
    std::string opened;
    ValuesScript script({[&](HWND box) {
        opened = ItemText(box, ID_VALUE);
        Type(box, ID_VALUE, "1234");
        Press(box, ID_APPLY);
    }});
    Command(629);  // "Edit value"
    EXPECT_TRUE(script.done());
    EXPECT_EQ(opened, "60000");
    EXPECT_EQ(Read<uint16_t>("USH"), 1234);
    // The dump command is not sent again, so this cell can only change from 60000 to 1234 if Apply
    // refreshes the list.
    EXPECT_EQ(Cell(0, 1), "1234") << "the dump refreshed";
    EXPECT_NE(TREE_GETTEXT(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[0].TVL)).find("=1234"),
              std::string::npos)
        << "the watch refreshed";
}

}  // namespace
}  // namespace sextant::test
