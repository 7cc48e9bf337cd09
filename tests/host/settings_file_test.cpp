// The settings file: every setting written and read back, ten recent executables with their watches
// and breakpoints, the window rectangle made usable, the compiler and editor paths, and files the
// user broke (empty, truncated, binary, huge, overlong lines, bad values, unknown and duplicate keys).
#include <gtest/gtest.h>

#include <set>

#include "core/log_sink.h"
#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/run_arming.h"
#include "engine/start_recent.h"
#include "host/loader_support.h"
#include "inspect/running_vars.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "ui/display_state.h"
#include "ui/settings_file.h"
#include "ui/settings_state.h"
#include "ui/shortcut_keys.h"

namespace sextant {
namespace {

using namespace std::string_literals;

using Boxes = testing::RecordingMessages;

// Every setting the file holds, as one value to compare.
struct Settings {
    // Current() fills this struct by position, so the order of the members matters.
    std::string fbc, fcd, ide, jit, font;
    int32_t tooltip, hover, highlight, size, dpo, sort;
    uint32_t cre, crk, ccl, ctb, cpb;
    uint8_t log, trace;
    std::array<std::string, EXESLOTS> exe, cmd;
    std::array<std::array<std::string, WTCHEXESLOTS>, EXESLOTS> wtc;
    std::array<std::array<std::string, BRKEXESLOTS>, EXESLOTS> brk;
    // A member added to the struct has to be added here too, otherwise a difference in it goes
    // unnoticed.
    bool operator==(const Settings& o) const {
        return fbc == o.fbc && fcd == o.fcd && ide == o.ide && jit == o.jit && font == o.font &&
               tooltip == o.tooltip && hover == o.hover && highlight == o.highlight && size == o.size &&
               dpo == o.dpo && sort == o.sort && cre == o.cre && crk == o.crk && ccl == o.ccl &&
               ctb == o.ctb && cpb == o.cpb && log == o.log && trace == o.trace && exe == o.exe &&
               cmd == o.cmd && wtc == o.wtc && brk == o.brk;
    }
};

// The values are matched by position only. Neighbours of the same type, such as the colours, would
// change places without a compile error, so keep this list in the order of the struct.
Settings Current() {
    return {FBCEXE,   CMDLFBC,   IDEEXE,   JITPREV,     FONTNAME,   FLAGTOOLTIP, FLAGHOVER, HGLTFLAG,
            FONTSIZE, DSPOFS,    PROCSORT, CLRRICHEDIT, CLRKEYWORD, CLRCURLINE,  CLRTMPBRK, CLRPERBRK,
            FLAGLOG,  FLAGTRACE, SAVEXE,   CMDEXE,      WTCHEXE,    BRKEXE};
}

// The values a fresh Sextant starts with.
void Defaults() {
    // The shortcut keys and ARMEVERY are not reset here; the tests that use them set them on their
    // own.
    FBCEXE.clear(), CMDLFBC.clear(), IDEEXE.clear(), JITPREV.clear(), EXENAME.clear();
    FONTNAME = "Courier new", FONTSIZE = 8, DSPOFS = 4, PROCSORT = 0;
    FLAGTOOLTIP = -1, FLAGHOVER = -1, HGLTFLAG = 0, FLAGLOG = 0, FLAGTRACE = 0;
    CLRRICHEDIT = 0xFFFFFF, CLRKEYWORD = 0xFF8040, CLRCURLINE = 0xFF0000, CLRTMPBRK = 0x04A0FB,
    CLRPERBRK = 0xFF;
    SAVEXE.fill(""), CMDEXE.fill("");
    for (auto& w : WTCHEXE) w.fill("");
    for (auto& b : BRKEXE) b.fill("");
}

// The loader sees the outside world through env, so a set of names stands for the disk and a fixed
// rectangle for the screen. Messages are recorded in boxes instead of being shown.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        UI_SET_MESSAGE_SINK(&boxes);
        Defaults();
        // Each menu id gets a distinct made-up handle, so the shortcut table can be filled without
        // a real menu.
        SHCUT_DEFAULTS([](MENUID m) { return static_cast<MENUHANDLE>(m) + 100; });
        // The set is searched at the time of the call, so a test can add or remove files between
        // two loads. Names must match exactly, including case.
        env.file_exists = [this](const std::string& path) { return files.count(path) != 0; };
        env.screen = {0, 0, 1280, 1024};
        env.path = "C:\\sextant\\sextant.ini";
    }
    void TearDown() override {
        Defaults();
        SHCUT_CLEAR();
        UI_SET_MESSAGE_SINK(nullptr);
    }
    TINIAPPLY Load(const std::string& text) { return INI_LOAD(text, env); }
    // The one message listing the lines not taken; "" when there was none.
    std::string Problems() const {
        // The caption is compared because a missing compiler or editor produces a box of its own,
        // which is not part of this list.
        for (const testing::ShownMessage& b : boxes.shown)
            if (b.caption == "Settings file") return b.text;
        return "";
    }
    // Looks a shortcut up by its id and not by its position; -1 means that the id is not in the
    // table.
    int32_t Key(int32_t id) const {
        for (int32_t i = 0; i < SHCUTNB; ++i)
            if (SHCUT[static_cast<size_t>(i)].SCIDNT == id) return SHCUT[static_cast<size_t>(i)].SCCUR;
        return -1;
    }

    Boxes boxes;
    TINIENV env;
    std::set<std::string> files{"C:\\fbc\\fbc.exe", "C:\\fbc\\fbc64.exe", "C:\\ed\\edit.exe"};
};

std::string Exe(int i) { return "C:\\work\\prog" + std::to_string(i) + ".exe"; }

TEST_F(SettingsFile, EverySettingWrittenIsReadBack) {
    // Every value differs from its default, so a setting that is not written or not read back
    // shows up in the comparison.
    FBCEXE = "C:\\fbc\\fbc.exe", CMDLFBC = "-exx -s gui", IDEEXE = "C:\\ed\\edit.exe";
    JITPREV = "drwtsn32 -p %ld -e %ld -g", FONTNAME = "Lucida Console", FONTSIZE = 11, DSPOFS = 2;
    PROCSORT = 1, FLAGTOOLTIP = 0, FLAGHOVER = 0, HGLTFLAG = -1, FLAGLOG = 3, FLAGTRACE = 1;
    CLRRICHEDIT = 0xE0E0E0, CLRKEYWORD = 0x00AA00, CLRCURLINE = 0x123456, CLRTMPBRK = 1, CLRPERBRK = 0;
    SAVEXE[0] = Exe(0), CMDEXE[0] = "one two", WTCHEXE[0][0] = "w", BRKEXE[0][1] = "a.bas,12,0,1";
    // The executable has to exist, since a slot whose file is missing is dropped on loading.
    files.insert(Exe(0));
    // Shortcuts are not part of Settings, so this one is checked separately through Key().
    SHCUT[0].SCCUR = SHCUT_CTRL + 'Q';
    const int32_t first_id = SHCUT[0].SCIDNT;
    const Settings written = Current();
    const std::string text = INI_TEXT({20, 30, 920, 700});

    // Searching backwards from position 0 can match only at the start of the text, so this checks
    // the first three lines and their order.
    EXPECT_EQ(text.rfind("[FBC]=C:\\fbc\\fbc.exe\r\n[FCD]=-exx -s gui\r\n[IDE]=C:\\ed\\edit.exe\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n[HLK]=TRUE\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[TTP]=FALSE\r\n"), std::string::npos);
    // Colours are written in decimal: 0x00AA00 is 170 * 256 = 43520.
    EXPECT_NE(text.find("\r\n[CRK]=43520\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[BRK]=a.bas,12,0,1\r\n"), std::string::npos);
    const std::string last = "\r\n[WND]=20,30,920,700\r\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    // Everything is put back first, so whatever matches afterwards must have come from the text.
    Defaults();
    SHCUT_DEFAULTS([](MENUID m) { return static_cast<MENUHANDLE>(m) + 100; });
    const TINIAPPLY apply = Load(text);
    EXPECT_TRUE(Current() == written);
    EXPECT_EQ(Key(first_id), SHCUT_CTRL + 'Q');
    EXPECT_EQ(EXENAME, Exe(0));
    EXPECT_TRUE(apply.font && apply.tooltip && apply.ide && apply.background && apply.restart);
    ASSERT_TRUE(apply.window);
    EXPECT_EQ(apply.wnd, (TINIRECT{20, 30, 920, 700}));
    EXPECT_FALSE(apply.shortcuts.empty());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
}

TEST_F(SettingsFile, TenRecentExecutablesComeBackInTheirSlots) {
    for (int i = 0; i < EXESLOTS; ++i) {
        SAVEXE[i] = Exe(i);
        files.insert(Exe(i));
        // Slots 1, 4 and 7 have no command line. Together with the differing numbers of watches
        // and breakpoints, this reveals a block read into the wrong slot.
        if (i % 3 != 1) CMDEXE[i] = "arg " + std::to_string(i);
        for (int w = 0; w < WTCHEXESLOTS - i; ++w) WTCHEXE[i][w] = "watch " + std::to_string(i * 100 + w);
        // Breakpoints start at index 1; entry 0 of each slot stays empty.
        for (int b = 1; b < BRKEXESLOTS - i % 4; ++b)
            BRKEXE[i][b] = "m.bas," + std::to_string(i * 10 + b) + ",0,1";
    }
    const Settings written = Current();
    const std::string text = INI_TEXT({0, 0, 900, 590});
    Defaults();
    Load(text);
    EXPECT_TRUE(Current() == written);
    // A slot whose file is gone is dropped with its block; the others move up.
    files.erase(Exe(3));
    Defaults();
    Load(text);
    // Slots 0 to 2 keep their place, 4 to 9 move down by one with their watches and breakpoints,
    // and the last slot becomes empty. The missing file is not reported as a problem.
    EXPECT_EQ(SAVEXE[2], Exe(2));
    EXPECT_EQ(SAVEXE[3], Exe(4));
    EXPECT_EQ(WTCHEXE[3], written.wtc[4]);
    EXPECT_EQ(BRKEXE[3], written.brk[4]);
    EXPECT_EQ(SAVEXE[9], "");
    EXPECT_EQ(Problems(), "");
}

TEST_F(SettingsFile, TheWindowIsMadeUsableOnTheScreen) {
    struct Case {
        TINISCREEN screen;
        TINIRECT saved, placed;
    };
    // A window too small grows to 700 by 500, so 10,10 ends at 710,510. Edges beyond the screen
    // are cut to it, and a left edge past the right end goes back to 0. In the last case right
    // minus left does not fit 32 bits, so the size cannot be computed in a plain int.
    const Case cases[] = {
        {{0, 0, 1280, 1024}, {10, 10, 100, 100}, {10, 10, 710, 510}},
        {{0, 0, 1280, 1024}, {1400, 20, 1500, 620}, {0, 20, 1280, 620}},         // left beyond the right end
        {{0, 0, 1280, 1024}, {-50, -40, 850, 550}, {0, 0, 850, 550}},            // before the edges
        {{-1920, 0, 3200, 1080}, {-1800, 5, -900, 600}, {-1800, 5, -900, 600}},  // a screen on the left
        {{0, 0, 1280, 1024}, {0, 0, 2147483647, 2147483647}, {0, 0, 1280, 1024}},
        {{0, 0, 1280, 1024}, {100, 100, -2147483647 - 1, 0}, {100, 100, 800, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(INI_WND_CLAMP(c.saved, c.screen), c.placed) << c.saved.left << "," << c.saved.top;
    }
    // The same correction has to take place when the rectangle comes from the file.
    const TINIAPPLY apply = Load("[WND]=10,10,100,100\r\n");
    EXPECT_TRUE(apply.window);
    EXPECT_EQ(apply.wnd, (TINIRECT{10, 10, 710, 510}));
}

TEST_F(SettingsFile, CompilerAndEditorPathsAreCompletedAndChecked) {
    Load("[FBC]=C:\\fbc\\fbc\r\n");
    EXPECT_EQ(FBCEXE, "C:\\fbc\\fbc.exe");
    Load("[FBC]=C:\\fbc\\fbc64\r\n");
    EXPECT_EQ(FBCEXE, "C:\\fbc\\fbc64.exe");
    // The path is cleared because the previous load left the same value, which would hide a
    // failure to take the line with trailing blanks.
    FBCEXE.clear();
    Load("[FBC]=C:\\fbc\\fbc64.exe   \r\n");
    EXPECT_EQ(FBCEXE, "C:\\fbc\\fbc64.exe");
    EXPECT_TRUE(boxes.shown.empty());

    // A path that is not found keeps the earlier setting: the compiler stays fbc64.exe and the
    // editor stays empty. The message shows the name with the .exe already added.
    Load("[FBC]=D:\\none\\fbc\r\n[IDE]=D:\\none\\ed\r\n");
    EXPECT_EQ(FBCEXE, "C:\\fbc\\fbc64.exe");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Specified compiler:");
    EXPECT_EQ(boxes.shown[0].text, "D:\\none\\fbc.exe\nNot found !");
    EXPECT_EQ(boxes.shown[1].caption, "Specified IDE/Editor:");
    EXPECT_EQ(boxes.shown[1].text, "D:\\none\\ed.exe\nNot found !");
    EXPECT_EQ(IDEEXE, "");
    EXPECT_TRUE(Load("[IDE]=C:\\ed\\edit\r\n").ide);
    EXPECT_EQ(IDEEXE, "C:\\ed\\edit.exe");
}

TEST_F(SettingsFile, TheSwitchKeepingEveryLineArmedIsKeptOnlyWhileOn) {
    // Defaults() does not touch this switch, so the test sets its starting value itself and ends
    // with it off again.
    ARMEVERY = false;
    EXPECT_EQ(INI_TEXT({0, 0, 800, 600}).find("[ARM]="), std::string::npos);
    Load("[ARM]=TRUE\r\n");
    EXPECT_TRUE(ARMEVERY);
    EXPECT_EQ(Problems(), "");
    EXPECT_NE(INI_TEXT({0, 0, 800, 600}).find("\r\n[ARM]=TRUE\r\n"), std::string::npos);
    Load("[ARM]=FALSE\r\n");
    EXPECT_FALSE(ARMEVERY);
}

TEST_F(SettingsFile, BadValuesKeepTheirDefaultsAndAreListedInOneMessage) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Most values sit just outside what is accepted: 16777216 is one more than the largest 24-bit
    // colour, and the twenty-digit font size does not fit 64 bits. [CMD] is refused because no
    // executable has been named for it yet.
    const Case cases[] = {
        {"[DPO]=3", "2 or 4"},
        {"[CRK]=16777216", "a colour"},
        {"[CRE]=-1", "a colour"},
        {"[CCL]=blue", "a colour"},
        {"[TTP]=yes", "TRUE or FALSE"},
        {"[ARM]=1", "TRUE or FALSE"},
        {"[HLK]=", "TRUE or FALSE"},
        {"[FTS]=0", "4 to 96"},
        {"[FTS]=99999999999999999999", "4 to 96"},
        {"[FTN]=", "1 to 32 characters"},
        {"[FTN]=A name far too long for any font face", "1 to 32 characters"},
        {"[LOG]=4", "0 to 3"},
        {"[PST]=2", "0 to 1"},
        {"[FLT]=-1", "0 to 3"},
        {"[WND]=1,2,3", "left,top,right,bottom"},
        {"[WND]=1,2,3,4,5", "left,top,right,bottom"},
        {"[WND]=1,,3,4", "left,top,right,bottom"},
        {"[CMD]=orphan", "before any [EXE]= line"},
        {"[FTN]=Cour\x01ier", "unreadable characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Defaults();
        boxes.shown.clear();
        const TINIAPPLY apply = Load(std::string(c.line) + "\r\n");
        // The result is saved before the defaults are restored, so that Current() can then supply
        // the values to compare with.
        const Settings after = Current();
        Defaults();
        EXPECT_TRUE(after == Current()) << "a setting changed";
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(std::string("line 1 : ")), std::string::npos);
        EXPECT_NE(boxes.shown[0].text.find(c.why), std::string::npos) << boxes.shown[0].text;
        EXPECT_FALSE(apply.window || apply.font || apply.tooltip);
    }
    // Many bad lines: still one message, with the good lines among them taken.
    boxes.shown.clear();
    std::string text;
    for (int i = 0; i < 20; ++i) text += "[DPO]=9\r\n";
    text += "[DPO]=2\r\n";
    Load(text);
    EXPECT_EQ(DSPOFS, 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(Problems().find("line 12 : [DPO]=9"), std::string::npos);
    EXPECT_EQ(Problems().find("line 13 : "), std::string::npos);
    EXPECT_NE(Problems().find("... and 8 more"), std::string::npos);
}

TEST_F(SettingsFile, UnknownAndDuplicateKeysAndBlocksBeyondTheTables) {
    files.insert(Exe(0));
    // For a repeated key the last line wins, so 4 and Tahoma remain.
    std::string text =
        "[ZZZ]=whatever\r\n[fbc]=C:\\fbc\\fbc.exe\r\n[DPO]=2\r\n[DPO]=4\r\n[FTN]=Arial\r\n[FTN]=Tahoma\r\n";
    text += "[EXE]=" + Exe(0) + "\r\n";
    // A block takes 20 watches and 10 breakpoints, so w20, w21 and b10 are refused. The first
    // breakpoint line goes to index 1.
    for (int i = 0; i < 22; ++i) text += "[WTC]=w" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 11; ++i) text += "[BRK]=b" + std::to_string(i) + "\r\n";
    // The lines after a missing executable belong to it and are skipped silently, so that they do
    // not end up in the block before.
    text += "[EXE]=C:\\gone.exe\r\n[CMD]=lost\r\n[WTC]=lost\r\n";
    // Slot 0 is taken, so programs 1 to 9 fill the remaining slots and 10 and 11 are refused.
    for (int i = 1; i <= 11; ++i) {
        files.insert(Exe(i));
        text += "[EXE]=" + Exe(i) + "\r\n[CMD]=c" + std::to_string(i) + "\r\n";
    }
    Load(text);
    EXPECT_EQ(FBCEXE, "");  // keys are compared exactly
    EXPECT_EQ(DSPOFS, 4);
    EXPECT_EQ(FONTNAME, "Tahoma");
    EXPECT_EQ(WTCHEXE[0][19], "w19");
    EXPECT_EQ(BRKEXE[0][0], "");
    EXPECT_EQ(BRKEXE[0][1], "b0");
    EXPECT_EQ(BRKEXE[0][10], "b9");
    EXPECT_EQ(CMDEXE[0], "");  // the block of a file that is gone took nothing
    EXPECT_EQ(SAVEXE[1], Exe(1));
    EXPECT_EQ(CMDEXE[9], "c9");
    const std::string problems = Problems();
    EXPECT_NE(problems.find("more than 20 in one block"), std::string::npos) << problems;
    EXPECT_NE(problems.find("more than 10 in one block"), std::string::npos);
    EXPECT_NE(problems.find("more than 10 executables"), std::string::npos);
    // An unknown key is passed over without a message.
    EXPECT_EQ(problems.find("[ZZZ]"), std::string::npos);
    EXPECT_EQ(problems.find("lost"), std::string::npos);
    EXPECT_EQ(problems.find("c11"), std::string::npos);  // the refused block's lines are not listed
}

TEST_F(SettingsFile, EmptyTruncatedBinaryHugeAndOverlongFilesStillStart) {
    TINIAPPLY apply = Load("");
    EXPECT_FALSE(apply.window || apply.font || apply.restart);
    EXPECT_TRUE(boxes.shown.empty());

    // Cut in the middle of the window line, without its line end: the lines before it are taken.
    apply = Load("[DPO]=2\r\n[CRK]=255\r\n[WND]=10,20,8");
    EXPECT_EQ(DSPOFS, 2);
    EXPECT_EQ(CLRKEYWORD, 255u);
    EXPECT_FALSE(apply.window);
    EXPECT_NE(Problems().find("line 3 : [WND]=10,20,8  (left,top,right,bottom)"), std::string::npos);
    boxes.shown.clear();

    std::string binary;
    // The factor is odd, so the sequence runs through all 256 byte values again and again,
    // including zero bytes and line ends.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
    // The s suffix keeps the zero byte inside the literal; as a plain C string it would end at
    // "TR".
    binary += "\n[FTS]=12\n[HLK]=TR\0UE\n"s;
    // The length is given explicitly because of the zero byte: five characters of key, the zero
    // and three more make nine.
    binary.insert(0, "[FTS]\x00=9\n", 9);
    Load(binary);
    EXPECT_EQ(FONTSIZE, 12);
    EXPECT_EQ(HGLTFLAG, 0);

    // The value alone has the full permitted length, so with its key the line is too long. The
    // line after it must still be read from its proper start.
    std::string overlong = "[FTN]=" + std::string(INI_LINEMAX, 'x') + "\r\n[FTN]=Arial\r\n";
    boxes.shown.clear();
    Load(overlong);
    EXPECT_EQ(FONTNAME, "Arial");
    EXPECT_NE(Problems().find("longer than 8192 characters"), std::string::npos);

    // Ten megabytes of lines: read to their end; a file cut at the reading limit says so.
    std::string huge;
    while (huge.size() < 10u << 20) huge += "[SCK]=999999,83\r\n[ABC]=" + std::string(100, 'y') + "\r\n";
    huge += "[DPO]=2\r\n";
    Defaults();
    boxes.shown.clear();
    Load(huge);
    EXPECT_EQ(DSPOFS, 2);
    // The loader parses whatever text it gets, and this flag tells it that the text was cut when
    // the file was read. That is why the whole text above could be taken to its last line.
    env.truncated = true;
    Load(huge.substr(0, INI_FILEMAX));
    EXPECT_NE(Problems().find("only the first 4194304 bytes were read"), std::string::npos);
}

}  // namespace
}  // namespace sextant
