// Shortcut key codes and texts, the default shortcut table of the menus, the conflict check and the
// saved shortcuts of the settings file.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/messages.h"
#include "ui/command_ids.h"
#include "ui/menus.h"
#include "ui/shortcut_keys.h"

namespace sextant {
namespace {

class RecordingSink : public MessageSink {
public:
    struct Shown {
        std::string caption, text;
    };
    std::vector<Shown> shown;
    int show(const std::string& caption, const std::string& text, unsigned) override {
        shown.push_back({caption, text});
        return SX_IDOK;
    }
};

TEST(ShortcutKeys, TextOfACode) {
    struct Case {
        int32_t code;
        int32_t mode;
        const char* text;
    };
    const Case cases[] = {
        {0x53, 1, "\tS"},
        {0xF00072, 1, "\tShift+F3"},
        {0x5A, 0, "Error"},
        {0, 1, ""},
        {0xF072, 2, "Ctrl+F3"},
        {0xF072, 0, "F3"},
        {0xFFF031, 2, "Shift+Alt+Ctrl+1"},
        {0xF0000 + 0x79, 1, "\tAlt+F10"},
        {0x70, 2, "F1"},
        {0x78, 2, "F9"},
        {0x7A, 2, "F11"},
        {0x7B, 2, "F12"},
        {0x7C, 2, "Error"},  // F13
        {13, 1, "\tEnter"},
        {0xF00000 + 13, 2, "Shift+Enter"},
        {0x3A, 2, ":"},
        {0x59, 2, "Y"},
        {0x31, 2, "1"},
        {0x30, 2, "Error"},  // the key 0
        {0xF0005A, 1, "Error"},
        {0x25, 1, "Error"},  // left arrow
        {46, 2, "Error"},    // Delete
        {0xF000, 2, "Error"},
        {0x1053, 0, "S"},  // only the low 12 bits are the key
    };
    for (const Case& c : cases)
        EXPECT_EQ(SHCUT_TXT(c.code, c.mode), c.text) << std::hex << c.code << " " << c.mode;
}

TEST(ShortcutKeys, CodeOfAKeyAndItsParts) {
    EXPECT_EQ(SHCUT_CODE('C', true, false, false), 61507);
    EXPECT_EQ(SHCUT_CODE('F', true, false, false), 0xF046);
    EXPECT_EQ(SHCUT_CODE(SX_VK_F1 + 2, false, false, true), 0xF00072);
    EXPECT_EQ(SHCUT_CODE('S', true, true, true), 0xFFF053);
    EXPECT_EQ(SHCUT_CODE(0x1053, false, false, false), 0x53);
    const TSHCUTPARTS p = SHCUT_PARTS(0xF0F072);
    EXPECT_TRUE(p.SHIFT);
    EXPECT_TRUE(p.ALT == false);
    EXPECT_TRUE(p.CTRL);
    EXPECT_EQ(p.KEY, 0x72);
    const TSHCUTPARTS q = SHCUT_PARTS(0xF0053);
    EXPECT_FALSE(q.SHIFT);
    EXPECT_TRUE(q.ALT);
    EXPECT_FALSE(q.CTRL);
    EXPECT_EQ(q.KEY, 0x53);
}

TEST(ShortcutKeys, TextBackToCode) {
    // Every code with a usable key comes back from its text, with or without the menu tab.
    int named = 0;
    for (int32_t mods = 0; mods < 8; ++mods) {
        for (int32_t key = 0; key <= SHCUT_KEYMASK; ++key) {
            const int32_t code = SHCUT_CODE(key, mods & 1, mods & 2, mods & 4);
            const std::string text = SHCUT_TXT(code, 2);
            if (text == "Error" || code == 0) continue;
            ++named;
            ASSERT_EQ(SHCUT_CODEOF(text), code) << text;
            ASSERT_EQ(SHCUT_CODEOF(SHCUT_TXT(code, 1)), code) << text;
        }
    }
    EXPECT_EQ(named, 8 * (41 + 12 + 1));  // 1 to Y, F1 to F12, Enter with each set of modifiers

    struct Case {
        const char* text;
        std::optional<int32_t> code;
    };
    const Case cases[] = {
        {"", 0},
        {"s", 0x53},
        {"ctrl+shift+f3", 0xF0F072},
        {"Alt+Enter", 0xF000D},
        {"Ctrl+", std::nullopt},
        {"Ctrl+Ctrl+F3", std::nullopt},
        {"Error", std::nullopt},
        {"Z", std::nullopt},
        {"0", std::nullopt},
        {"F0", std::nullopt},
        {"F13", std::nullopt},
        {"F012", std::nullopt},
        {" S", std::nullopt},
        {"S ", std::nullopt},
        {"Ctrl+Left", std::nullopt},
        {"\t", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SHCUT_CODEOF(c.text), c.code) << c.text;
}

class ShortcutTable : public ::testing::Test {
protected:
    RecordingSink sink;
    void SetUp() override {
        UI_SET_MESSAGE_SINK(&sink);
        SHCUT_DEFAULTS(handle_of);
    }
    void TearDown() override {
        SHCUT_CLEAR();
        UI_SET_MESSAGE_SINK(nullptr);
    }
    static MENUHANDLE handle_of(MENUID m) { return static_cast<MENUHANDLE>(m) + 100; }
    // The entry of command `id`, the `nth` one in table order.
    static int32_t entry(int32_t id, int nth = 0) {
        for (int32_t i = 0; i < SHCUTNB; ++i) {
            if (SHCUT[static_cast<size_t>(i)].SCIDNT == id && nth-- == 0) return i;
        }
        return -1;
    }
    static std::string label(int32_t i) {
        for (const TMENUITEM& item : MENU_LAYOUT()) {
            if (item.KIND == MENUITEMKIND::OPTION && item.ID == SHCUT[static_cast<size_t>(i)].SCIDNT &&
                handle_of(item.MENU) == SHCUT[static_cast<size_t>(i)].SCMENU)
                return item.TEXT + SHCUT_TXT(SHCUT[static_cast<size_t>(i)].SCCUR, 1);
        }
        return "?";
    }
    static std::vector<int32_t> codes() {
        std::vector<int32_t> c;
        for (int32_t i = 0; i < SHCUTNB; ++i) c.push_back(SHCUT[static_cast<size_t>(i)].SCCUR);
        return c;
    }
};

// The table has one entry per item that can take a shortcut, in the order the menus are built,
// with that item's command, default key and menu; plain items, separators and submenu headers
// have none. The table holds them all without a refusal.
TEST_F(ShortcutTable, AnEntryPerOptionInCreationOrder) {
    int32_t i = 0;
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.KIND != MENUITEMKIND::OPTION) {
            if (item.KIND == MENUITEMKIND::PLAIN) {
                EXPECT_LT(entry(item.ID), 0) << item.TEXT;
            }
            continue;
        }
        ASSERT_LT(i, SHCUTNB) << item.TEXT;
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        EXPECT_EQ(e.SCIDNT, item.ID) << item.TEXT;
        EXPECT_EQ(e.SCCUR, item.KEY) << item.TEXT;
        EXPECT_EQ(e.SCMENU, handle_of(item.MENU)) << item.TEXT;
        ++i;
    }
    EXPECT_EQ(i, SHCUTNB);
    EXPECT_LE(SHCUTNB, SHCUTMAX + 1);
    EXPECT_TRUE(sink.shown.empty());
}

// Every default shortcut is one key combination of its own, which the lookup finds for its own
// entry and whose text reads back as the same code; the trees' menus have none, so that a key in a
// tree never steals one of the source pane's. The labels show the keys as the user reads them.
TEST_F(ShortcutTable, EveryDefaultKeyIsItsOwnAndFindsItsEntry) {
    int32_t with_key = 0;
    for (int32_t i = 0; i < SHCUTNB; ++i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        if (e.SCCUR == 0) continue;
        ++with_key;
        SCOPED_TRACE(label(i));
        EXPECT_EQ(SHCUT_CONFLICT(i, e.SCCUR), -1);
        EXPECT_EQ(SHCUT_FIND(e.SCCUR), i);
        EXPECT_EQ(SHCUT_FIND(e.SCCUR, e.SCMENU), i);
        EXPECT_EQ(SHCUT_CODEOF(SHCUT_TXT(e.SCCUR, 1)), std::optional<int32_t>(e.SCCUR));
        const bool tree_menu = e.SCMENU != handle_of(MENUID::MENUEDIT) &&
                               e.SCMENU != handle_of(MENUID::MENUEDIT2) &&
                               e.SCMENU != handle_of(MENUID::MENUTOOLS);
        EXPECT_FALSE(tree_menu);
    }
    EXPECT_GT(with_key, 0);
    EXPECT_EQ(label(entry(CMD_BRKCOUNTER)), "Set/clear Breakpoint with counter\tCtrl+F3");
    EXPECT_EQ(label(entry(CMD_BRKTEMPO)), "Set/Clear tempo Breakpoint\tShift+F3");
    EXPECT_EQ(label(entry(CMD_FINDTEXT)), "Find text\tCtrl+F");
    EXPECT_EQ(label(entry(CMD_IDE)), "Launch IDE\tF10");
    EXPECT_EQ(label(entry(CMD_BRKRESETCOUNTER)), "ReSet initial value counter of a Breakpoint");
    // A command in several menus has an entry in each, each found by its menu.
    EXPECT_GE(entry(CMD_PROCLOC, 2), 0);
    EXPECT_GE(entry(CMD_ASMPROC, 1), 0);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ShortcutTable, SubmenusSitWhereTheMenuStatesFindThem) {
    std::map<MENUID, int> position;
    std::map<std::string, std::pair<MENUID, int>> header;
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.KIND == MENUITEMKIND::SUBMENU) header[item.TEXT] = {item.MENU, position[item.MENU]};
        ++position[item.MENU];
    }
    EXPECT_EQ(header["ASM data"], std::make_pair(MENUID::MENUEDIT, MENUPOS_ASMDATA));
    EXPECT_EQ(header["Set watched"], std::make_pair(MENUID::MENUVAR, MENUPOS_SETWATCHED));
    EXPECT_EQ(header["Array tracking"], std::make_pair(MENUID::MENUVAR, MENUPOS_ARRAYTRACKING));
}

TEST_F(ShortcutTable, AFullTableRefusesFurtherItemsTellingOnce) {
    SHCUT_CLEAR();
    for (int32_t i = 0; i <= SHCUTMAX; ++i) ASSERT_TRUE(SHCUT_ADD(1, 1000 + i, 0));
    EXPECT_FALSE(SHCUT_ADD(1, 2000, 'S'));
    EXPECT_FALSE(SHCUT_ADD(1, 2001, 'T'));
    EXPECT_EQ(SHCUTNB, SHCUTMAX + 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Shortcut loading");
    EXPECT_EQ(sink.shown[0].text, "Too much menu options\rUpper limit reached, change SHCUTMAX value");
    EXPECT_EQ(SHCUT_FIND('S'), -1);
}

TEST_F(ShortcutTable, ConflictCheckNamesTheOtherItem) {
    auto menu_text = [](int32_t i) { return label(i); };  // with its key part, which the message drops
    EXPECT_EQ(SHCUT_CHECK(entry(CMD_STEP), 'C', menu_text), 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].caption, "Defining New Shortcut");
    EXPECT_EQ(sink.shown[0].text, "Combination not possible, already used by : Run to Cursor");

    EXPECT_EQ(SHCUT_CHECK(entry(CMD_CURSOR), 'C', menu_text), 0);  // its own code
    EXPECT_EQ(SHCUT_CHECK(entry(CMD_STEP), 0, menu_text), 0);      // deleting is never a conflict
    EXPECT_EQ(SHCUT_CHECK(entry(CMD_STEP), SHCUT_CTRL + 'C', menu_text), 0);
    // The check covers every menu: a tree item cannot take a source pane key.
    EXPECT_EQ(SHCUT_CHECK(entry(CMD_WATCHSHOW), SHCUT_SHIFT + SX_VK_F1 + 1, menu_text), 1);
    EXPECT_EQ(sink.shown.back().text, "Combination not possible, already used by : Previous bookmark");
    EXPECT_EQ(sink.shown.size(), 2u);
}

TEST_F(ShortcutTable, LookupTakesTheFirstEntryOfTheCode) {
    EXPECT_EQ(SHCUT_FIND('S'), entry(CMD_STEP));
    EXPECT_EQ(SHCUT_FIND(0), -1);  // items without a shortcut never fire
    EXPECT_EQ(SHCUT_FIND('Z'), -1);
    const int32_t thread561 = entry(CMD_PROCLOC, 2), proc553 = entry(CMD_ASMPROC, 1);
    SHCUT[static_cast<size_t>(thread561)].SCCUR = 'X';
    SHCUT[static_cast<size_t>(proc553)].SCCUR = 'X';
    EXPECT_EQ(SHCUT_FIND('X'), proc553);
    EXPECT_EQ(SHCUT_FIND('X', handle_of(MENUID::MENUTHREAD)), thread561);
    EXPECT_EQ(SHCUT_FIND('X', handle_of(MENUID::MENUPROC)), proc553);
    EXPECT_EQ(SHCUT_FIND('X', handle_of(MENUID::MENUVAR)), -1);
    EXPECT_EQ(SHCUT_FIND(0, handle_of(MENUID::MENUVAR)), -1);
}

TEST_F(ShortcutTable, SavedShortcutsComeBackInTableOrder) {
    // Give each entry of the commands with several entries its own key, and change two others.
    const int32_t keys[] = {'1', '2', '3', '4', '5'};
    const int32_t changed[] = {entry(CMD_PROCLOC, 0), entry(CMD_ASMPROC, 0), entry(CMD_PROCLOC, 1),
                               entry(CMD_ASMPROC, 1), entry(CMD_PROCLOC, 2)};
    for (int k = 0; k < 5; ++k) SHCUT[static_cast<size_t>(changed[k])].SCCUR = SHCUT_CTRL + keys[k];
    SHCUT[static_cast<size_t>(entry(CMD_CURSOR))].SCCUR = SHCUT_CTRL + 'C';
    SHCUT[static_cast<size_t>(entry(CMD_STEP))].SCCUR = 0;  // deleted: not saved, its default comes back
    const std::vector<int32_t> wanted = [] {
        std::vector<int32_t> c = codes();
        c[static_cast<size_t>(entry(CMD_STEP))] = 'S';
        return c;
    }();

    const std::vector<std::string> saved = SHCUT_SAVED();
    EXPECT_EQ(saved.front(), "503,61507");
    EXPECT_EQ(saved.size(), 25u + 5u - 1u);  // 25 default keys

    SHCUT_DEFAULTS(handle_of);
    const std::vector<int32_t> relabel = SHCUT_LOAD(saved);
    EXPECT_EQ(codes(), wanted);
    EXPECT_EQ(relabel.size(), saved.size());
    EXPECT_EQ(relabel.front(), entry(CMD_CURSOR));
    EXPECT_EQ(label(entry(CMD_CURSOR)), "Run to Cursor\tCtrl+C");
    EXPECT_TRUE(std::is_sorted(relabel.begin(), relabel.end()));
}

TEST_F(ShortcutTable, ALineBeforeTheLastOneAppliedIsNotApplied) {
    EXPECT_EQ(SHCUT_INI("513,61516"), entry(CMD_FOCUSLINES));
    EXPECT_EQ(LLIMIT, entry(CMD_FOCUSLINES) + 1);
    EXPECT_EQ(SHCUT_INI("503,61507"), -1);
    EXPECT_EQ(SHCUT[0].SCCUR, 'C');
    EXPECT_EQ(SHCUT_INI("586,120"), entry(CMD_COMPILE));  // further on it still applies
    EXPECT_EQ(SHCUT_INI("9999,83"), -1);                  // an id no item has
    EXPECT_EQ(LLIMIT, entry(CMD_COMPILE) + 1);

    // Loading starts again from the first entry.
    EXPECT_EQ(SHCUT_LOAD({"503,61507"}), std::vector<int32_t>{0});
    EXPECT_EQ(SHCUT[0].SCCUR, 61507);
}

TEST_F(ShortcutTable, LinesTheProgramCannotHaveWrittenChangeNothing) {
    const std::vector<int32_t> before = codes();
    const char* lines[] = {
        "",
        "503",
        ",",
        "abc,61507",
        "503,abc",
        "503,",
        "503,-5",
        "503,99999999999",
        "503,16777216",
        "503,90",
        "503,4096",
        "503,61440",
        "99999999999,67",
        "503,67,68",
        "503;67",
        "5 03,67",
        "503,0x43",
    };
    for (const char* l : lines) {
        EXPECT_EQ(SHCUT_INI(l), -1) << l;
        EXPECT_EQ(LLIMIT, 0) << l;
    }
    EXPECT_EQ(codes(), before);
    // Blanks and a carriage return around the numbers are the file's, not the value's.
    EXPECT_EQ(SHCUT_INI(" 503 , 61507 \r"), 0);
    EXPECT_EQ(SHCUT[0].SCCUR, 61507);
    // A saved 0 clears the entry's shortcut.
    EXPECT_EQ(SHCUT_INI("101,0"), entry(CMD_STEP));
    EXPECT_EQ(SHCUT[static_cast<size_t>(entry(CMD_STEP))].SCCUR, 0);
}

}  // namespace
}  // namespace sextant
