// Strings and characters on show.exe with the real engine and real windows: whole strings of 10,
// 70 and 100,000 characters, a wide string and a descriptor claiming 2 GB in the list window; the
// character window moved over them; the switch of a byte array to text and of a zstring to a
// byte and back.
#include <gtest/gtest.h>

#include "inspect/string_show_win32.h"
#include "win/show_session.h"

namespace sextant {
namespace {

using test::TextOf;

class StringShow : public test::ShowSession {
protected:
    // "Show z/w/string" on a global; the list window's title, or "" when none opened.
    std::string ShowWhole(const std::string& name, int32_t array = 0) {
        if (HELPBX) SendMessageA(HELPBX, WM_CLOSE, 0, 0);
        Select(Global(name, array));
        Command(534);
        return HELPBX ? TextOf(HELPBX) : std::string();
    }
    static std::wstring WideText(HWND field) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
        return text;
    }
};

TEST_F(StringShow, TheListWindowShowsWholeStringsBoundedAndRefusesOtherTypes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    EXPECT_EQ(ShowWhole("S10"), "String : S10       (To change value use dump)");
    EXPECT_EQ(WideText(HEDIT1), L"0123456789");
    // A tree line shows 70 characters at most: all of S70, the first 70 of BIG.
    EXPECT_EQ(Line(Global("S70")), "S70 <Shared / String>=" + std::string(70, 's'));
    EXPECT_EQ(Line(Global("BIG")), "BIG <Shared / String>=" + std::string(70, 'b'));
    // 100,000 characters: the window shows its own maximum of them.
    ASSERT_FALSE(ShowWhole("BIG").empty());
    EXPECT_EQ(WideText(HEDIT1), std::wstring(32000, L'b'));
    // A descriptor claiming 2 GB: its data up to the 0.
    ASSERT_FALSE(ShowWhole("BAD").empty());
    EXPECT_EQ(WideText(HEDIT1), L"tiny");
    // The wide string is not cut at its unit 0x0100.
    EXPECT_EQ(ShowWhole("WIDE", 1), "WString (ushort) : WIDE       (To change value use dump)");
    EXPECT_EQ(WideText(HEDIT1), L"W\u0100i");

    // A second list window is not opened while one is.
    const HWND open = HELPBX;
    Select(Global("S10"));
    Command(534);
    EXPECT_EQ(HELPBX, open);
    EXPECT_EQ(WideText(HEDIT1), L"W\u0100i");

    boxes().take();
    ShowWhole("TOTAL");
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Show string error");
    EXPECT_EQ(refused[0].text, "Select only a string variable");
    EXPECT_EQ(HELPBX, nullptr);
}

// One visit of the modal character window: the buttons pressed in order, then what it shows.
struct CharVisit {
    std::vector<int> buttons;
    bool opened = false;
    std::string length;
    TCHARBOX box;
    std::wstring text;
    DWORD selection = 0;
};
CharVisit* visit = nullptr;

void CALLBACK DriveCharBox(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!HCHARBX || !visit) return;
    KillTimer(nullptr, timer);
    for (int id : visit->buttons)
        SendMessageA(HCHARBX, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(HCHARBX, id)));
    visit->opened = true;
    visit->length = TextOf(GetDlgItem(HCHARBX, ID_CHAR_LENGTH));
    visit->box = CHARBOX;
    HWND field = GetDlgItem(HCHARBX, ID_CHAR_EDIT);
    visit->text.resize(200);
    visit->text.resize(static_cast<size_t>(GetWindowTextW(field, visit->text.data(), 200)));
    visit->selection = static_cast<DWORD>(SendMessageA(field, EM_GETSEL, 0, 0));
    SendMessageA(HCHARBX, WM_CLOSE, 0, 0);
}

TEST_F(StringShow, TheCharacterWindowCountsAndMovesOverLongShortWideAndBrokenStrings) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    struct Case {
        const char* name;
        int32_t array;
        std::vector<int> buttons;
        const char* length;
        int32_t position, x1, x2;
        std::wstring text;
    };
    const std::wstring b81(81, L'b');
    const Case cases[] = {
        {"BIG", 0, {}, "String lenght=100000", 1, 1, 81, b81},
        {"BIG", 0, {ID_CHAR_LAST}, "String lenght=100000", 100000, 99920, 100000, b81},
        {"BIG", 0, {ID_CHAR_LAST, ID_CHAR_FIRST, ID_CHAR_AHEAD}, "String lenght=100000", 41, 1, 81, b81},
        {"BIG", 0, {ID_CHAR_BACK}, "String lenght=100000", 1, 1, 81, b81},
        {"S10", 0, {ID_CHAR_AHEAD}, "String lenght=10", 10, 1, 10, L"0123456789"},
        {"ZS", 0, {ID_CHAR_LAST}, "String lenght=4", 4, 1, 4, L"zeta"},
        {"WIDE", 1, {}, "String lenght=3", 1, 1, 3, L"W\u0100i"},
        // The descriptor's claim is taken as the length; what lies there cannot be read.
        {"BAD", 0, {ID_CHAR_LAST}, "String lenght=2147483647", 2147483647, 2147483567, 2147483647, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.buttons.size()) + " buttons");
        CharVisit v;
        v.buttons = c.buttons;
        visit = &v;
        Select(Global(c.name, c.array));
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, DriveCharBox);
        Command(544);
        KillTimer(nullptr, timer);
        visit = nullptr;
        ASSERT_TRUE(v.opened);
        EXPECT_EQ(v.length, c.length);
        EXPECT_EQ(v.box.PSCHAR, c.position);
        EXPECT_EQ(v.box.X1, c.x1);
        EXPECT_EQ(v.box.X2, c.x2);
        EXPECT_EQ(v.text, c.text);
        if (!c.text.empty()) {
            const DWORD at = static_cast<DWORD>(c.position - c.x1);
            EXPECT_EQ(v.selection, MAKELONG(at, at + 1));
        }
    }
    boxes().take();
    Select(Global("TOTAL"));
    Command(544);
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "Select only a (zw)string variable");
}

TEST_F(StringShow, AByteArrayReadsAsTextAndAZstringAsOneByteUntilSwitchedBack) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const int32_t bytes = Global("BYTES", 1);
    const int32_t zs = Global("ZS");
    EXPECT_EQ(Line(bytes), "BYTES [ 0-5:0 ]<Shared / Ubyte>=72");
    Select(bytes);
    Command(538);
    EXPECT_EQ(Line(bytes), "BYTES [ 0-5:0 ]<Shared / Zstring>=Hi!");
    Command(538);
    EXPECT_EQ(Line(bytes), "BYTES [ 0-5:0 ]<Shared / Ubyte>=72");

    EXPECT_EQ(Line(zs), "ZS <Shared / Zstring>=zeta");
    Select(zs);
    Command(538);
    EXPECT_EQ(Line(zs), "ZS <Shared / Ubyte>=122");
    boxes().take();
    Command(538);
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Change ubyte <> zstring error");
    EXPECT_EQ(refused[0].text, "Select only a ubyte array or zstring variable");
    EXPECT_EQ(Line(zs), "ZS <Shared / Ubyte>=122");
}

}  // namespace
}  // namespace sextant
