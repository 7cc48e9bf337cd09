// The small dialogs' portable parts: the numbers and ranges of the input box, and the texts of the
// list window (threads, libraries, shortcut keys, registers, processes) and the debuggee strings it
// reads, against a memory whose readable part ends where a test says.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "ui/help_texts.h"
#include "ui/input_value.h"
#include "ui/shortcut_keys.h"

namespace sextant {
namespace {

// The text becomes a number before it meets the range, so "&H100" is refused for type 3 as 256 and
// "1e3" as 1000, while "  12abc" passes as 12. Both bounds are inclusive: 255 passes, 256 does
// not.
TEST(InputBox, AnswersOutsideTheTypeRangeAreRefusedWithTheRangeAsTitle) {
    struct Case {
        const char* text;
        int32_t type;
        const char* title;  // "" accepted
    };
    const Case cases[] = {
        {"256", 3, "min 0,max 255"},
        {"255", 3, ""},
        {"-1", 3, "min 0,max 255"},
        {"2147483648", 1, "min -2147483648,max +2147483647"},
        {"-2147483648", 1, ""},
        {"-129", 2, "min -128,max 127"},
        {"32768", 5, "min -32768,max 32767"},
        {"65535", 6, ""},
        {"4294967296", 7, "min 0,max 4294967295"},
        {"&HFFFFFFFF", 8, ""},
        {"&H100", 3, "min 0,max 255"},
        {"  12abc", 3, ""},
        {"abc", 3, ""},          // no number: 0
        {"99999999999", 4, ""},  // a type without a range takes anything
        {"1e3", 3, "min 0,max 255"},
    };
    for (const Case& c : cases) EXPECT_EQ(INPUT_REFUSAL(c.text, c.type), c.title) << c.text << " " << c.type;
}

// Blanks in front are skipped and reading stops at the first character that cannot continue the
// number, so "2.5e2x" gives 250. The prefixes &H, &O and &B select base 16, 8 and 2 in either case
// of letter, as "&hff" shows.
TEST(InputBox, NumbersAreReadAsTheLanguageReadsThem) {
    EXPECT_EQ(INPUT_NUMBER("  42 rest"), 42);
    EXPECT_EQ(INPUT_NUMBER("-7.5"), -7.5);
    EXPECT_EQ(INPUT_NUMBER("&hff"), 255);
    EXPECT_EQ(INPUT_NUMBER("&O17"), 15);
    EXPECT_EQ(INPUT_NUMBER("&B101"), 5);
    EXPECT_EQ(INPUT_NUMBER("2.5e2x"), 250);
    // The C library's strtod would take "inf", "nan" and "0x10" (as 16); here they must count as
    // no number, or as the 0 in front of the x.
    for (const char* none : {"", "inf", "nan", "0x10", "+", "-x", "&Z1"})
        EXPECT_EQ(INPUT_NUMBER(none), 0) << none;
}

// Memory readable from `base` for `readable` bytes, holding `bytes` there.
class PartlyReadable : public DebuggeeMemory {
public:
    PartlyReadable(uint32_t base, uint32_t readable, std::string bytes)
        : base_(base), readable_(readable), bytes_(std::move(bytes)) {
        // Pads with 'x', or cuts, to exactly the readable length, so the copy in read() stays
        // inside the buffer and unset memory holds no terminating zero.
        bytes_.resize(readable_, 'x');
    }
    bool read(uint32_t address, void* out, size_t size) override {
        ++reads;
        // A failed read leaves zeros in the caller's buffer, not stale bytes.
        std::memset(out, 0, size);
        // A read succeeds whole or not at all. The lower bound is tested first because the
        // unsigned subtraction would wrap for an address below the base.
        if (address < base_ || address - base_ + size > readable_) return false;
        std::memcpy(out, bytes_.data() + (address - base_), size);
        return true;
    }
    bool write(uint32_t, const void*, size_t) override { return false; }
    int reads = 0;

private:
    uint32_t base_, readable_;
    std::string bytes_;
};

TEST(ListWindow, ADebuggeeStringIsReadAsFarAsMemoryAllows) {
    PartlyReadable whole(0x401000, 40000, "");
    EXPECT_EQ(HELP_STRING_READ(whole, 0x401000).size(), 32000u);
    // 20000 readable bytes: 32000 fails, 16000 succeeds.
    PartlyReadable part(0x401000, 20000, "");
    EXPECT_EQ(HELP_STRING_READ(part, 0x401000), std::string(16000, 'x'));
    // The length 20 is given explicitly because a plain literal would end at its embedded zero,
    // and the "tail" behind it would never reach the memory under test.
    PartlyReadable text(0x401000, 20000, std::string("Sum of squares:\0tail", 20));
    EXPECT_EQ(HELP_STRING_READ(text, 0x401000), "Sum of squares:");
    PartlyReadable none(0x401000, 0, "");
    EXPECT_EQ(HELP_STRING_READ(none, 0x401000), "");

    std::string wide;
    for (char16_t c : std::u16string(u"W\u00e9de")) wide.append(reinterpret_cast<const char*>(&c), 2);
    // Two zero bytes end the wide string; the remaining 90 of the 100 readable bytes are 'x'
    // padding that must not show up in the result.
    wide.append(2, '\0');
    PartlyReadable units(0x500000, 100, wide);
    EXPECT_EQ(HELP_WSTRING_READ(units, 0x500000), u"W\u00e9de");
    // 70000 bytes are 35000 units without a terminator, so the limit of 32000 counts units here,
    // not bytes.
    PartlyReadable endless(0x500000, 70000, std::string(70000, 'A'));
    EXPECT_EQ(HELP_WSTRING_READ(endless, 0x500000).size(), 32000u);
}

class ListTexts : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_RESET();
        THREADS_RESET();
        PROCR_RESET();
    }
    // The tables are global, so they are emptied again for whichever test runs next.
    void TearDown() override { SetUp(); }
};

TEST_F(ListTexts, ThreadsWithTheirInnermostProcedureAndTheNextToRun) {
    PROCNB = 2;
    PROC[1].NM = "main";
    PROC[2].NM = "WORKER";
    // Threads count from 0 and THREADNB is the last index, so 2 means three threads; the procedure
    // tables filled here start at 1.
    THREADNB = 2;
    THREAD[0] = TTHREAD{};
    THREAD[0].ID = 32, THREAD[0].HD = 172, THREAD[0].SV = 5;
    THREAD[1] = TTHREAD{};
    THREAD[1].ID = 123456, THREAD[1].HD = 4096, THREAD[1].SV = 9;
    THREAD[2] = TTHREAD{};
    THREAD[2].ID = 77, THREAD[2].HD = 9, THREAD[2].SV = -1;
    // Thread 123456 has two records, and the later one, naming WORKER, is its innermost procedure.
    // Thread 77 has none.
    PROCRNB = 3;
    PROCR[1].IDX = 1, PROCR[1].THID = 32;
    PROCR[2].IDX = 1, PROCR[2].THID = 123456;
    PROCR[3].IDX = 2, PROCR[3].THID = 123456;
    // Matches the handle of the second thread, which therefore gets the "(next execution)" mark.
    THREADHS = 4096;
    // Numbers are cut to their column: 123456 shows as 1234 and its hex form 1E240 as 1E24, and
    // handle 4096 shows hex 1000 as 100.
    EXPECT_EQ(HELP_THREADS_TEXT(),
              "ID=32  /20   HD=172 /AC  : main\r\n"
              "ID=1234/1E24 HD=4096/100 : WORKER(next execution)\r\n"
              "ID=77  /4D   HD=9   /9   : (not debugged, hidden)\r\n");
}

TEST_F(ListTexts, LibrariesShortcutsRegistersAndProcesses) {
    DLLNB = 2;
    DLLDATA[1].FNM = "fixdll.dll", DLLDATA[1].HDL = 0x44;
    // A zero handle is what marks a library as not in use; it stays in the list.
    DLLDATA[2].FNM = "gone.dll", DLLDATA[2].HDL = 0;
    EXPECT_EQ(HELP_DLLS_TEXT(), "fixdll.dll\r\ngone.dll  Currently not used\r\n");

    SHCUT_CLEAR();
    SHCUT_ADD(1, 101, 'S');
    SHCUT_ADD(1, 102, 0);  // deleted: not listed
    SHCUT_ADD(1, 503, SHCUT_CTRL + 0xF00000 + 0x72);
    const std::string keys = HELP_SHORTCUTS_TEXT([](int32_t i) { return "item" + std::to_string(i); });
    // The label callback receives the table index, so skipping the deleted entry leaves a gap from
    // item0 to item2. The key text fills 20 columns.
    EXPECT_EQ(keys, "S                   item0\r\nShift+Ctrl+F3       item2\r\n");
    SHCUT_CLEAR();

    // Values go by position, with Edi first, Eip eighth and Esp last. The largest one checks that
    // decimals print unsigned, not as -1.
    const uint32_t values[9] = {1, 2, 3, 4, 5, 6, 0x12FF40, 0x401234, 4294967295u};
    const std::vector<std::string> lines = REGS_LINES(values);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Edi=1            / 1");
    EXPECT_EQ(lines[7], "Eip=4198964      / 401234");
    EXPECT_EQ(lines[8], "Esp=4294967295   / FFFFFFFF");
    // The thread id is printed in hex, and just the lines handed in follow the header.
    EXPECT_EQ(HELP_REGS_TEXT(0x2C, {lines[0]}),
              "Registers of current thread 2C (1.07-32bit) \r\n\r\nEdi=1            / 1\r\n");

    // The 30-character name is cut to 20 so that the number columns stay aligned.
    EXPECT_EQ(HELP_PROCESS_LINE("a-rather-long-program-name.exe", 1234, 7, 32),
              "a-rather-long-progra  1234   7    32     \r\n");
}

}  // namespace
}  // namespace sextant
