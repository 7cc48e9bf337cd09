// The portable part of the event loop: exception names, the exception report's lines, the text
// of a debug string.
#include "engine/event_loop.h"

#include <gtest/gtest.h>

#include "debuginfo/tables.h"

namespace sextant {
namespace {

// A code without a name falls back to one text that gives it twice, first as a signed 32-bit
// number and then in hexadecimal without leading zeros. So E06D7363 reads -529697949, and 1 reads
// "1 / 1".
TEST(ExceptionNames, KnownCodesAndTheUnknownOnes) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0x80000001, "EXCEPTION_GUARD_PAGE_VIOLATION"},
        {0x80000004, "EXCEPTION_SINGLE_STEP"},
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC000008E, "EXCEPTION_FLOAT_DIVIDE_BY_ZERO"},
        {0xC0000094, "EXCEPTION_INTEGER_DIVIDE_BY_ZERO"},
        {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
        {0xC000013A, "EXCEPTION_CONTROL_C_EXIT"},
        {0x40010005, "DBG_CONTROL_C"},
        {0x40010008, "DBG_CONTROL_BREAK"},
        {0xE06D7363, "Unknown Exception code (D/H)= -529697949 / E06D7363"},
        {0x80000003, "Unknown Exception code (D/H)= -2147483645 / 80000003"},
        {0x00000001, "Unknown Exception code (D/H)= 1 / 1"},
        {0x00000000, "Unknown Exception code (D/H)= 0 / 0"},
    };
    // The hex manipulator only shapes the failure message, so a failing row shows its code as the
    // table writes it.
    for (const auto& [code, name] : cases) EXPECT_EQ(EXCEP_LIB(code), name) << std::hex << code;
}

TEST(ExceptionReport, TheHeadSaysWhatAndWhere) {
    // One record serves the whole test, so each field keeps its value until it is set again. The
    // later cases depend on that.
    EXCEPTION_FACTS f;
    f.code = 0xC0000094;
    EXPECT_EQ(EXCEPTION_HEAD(f), "EXCEPTION_INTEGER_DIVIDE_BY_ZERO\r\n");
    f.code = 0xC0000005;
    f.nparams = 2;
    f.access = 1;
    f.accessed = 0;
    EXPECT_EQ(EXCEPTION_HEAD(f),
              "EXCEPTION_ACCESS_VIOLATION\r\nTRYING TO WRITE AT ADR (dec/hex) : 0 / 0\r\n");
    // The accessed address is printed unsigned, unlike the code in the unknown-exception text:
    // DEADBEEF gives 3735928559 and not a negative number.
    f.access = 0;
    f.accessed = 0xDEADBEEF;
    EXPECT_EQ(EXCEPTION_HEAD(f),
              "EXCEPTION_ACCESS_VIOLATION\r\nTRYING TO READ AT ADR (dec/hex) : 3735928559 / DEADBEEF\r\n");
    // An execution fault (kind 8) has no text of its own; a record without parameters neither.
    f.access = 8;
    EXPECT_EQ(EXCEPTION_HEAD(f),
              "EXCEPTION_ACCESS_VIOLATION\r\n AT ADR (dec/hex) : 3735928559 / DEADBEEF\r\n");
    // With no parameters the access kind is ignored, so 1 no longer gives "TRYING TO WRITE". The
    // address left in the record is still printed.
    f.nparams = 0;
    f.access = 1;
    EXPECT_EQ(EXCEPTION_HEAD(f),
              "EXCEPTION_ACCESS_VIOLATION\r\n AT ADR (dec/hex) : 3735928559 / DEADBEEF\r\n");
    // The accessed address is still set here but must not show, since only an access violation
    // reports it. The verbose flag adds the thread and the faulting instruction's address, 401A2B
    // being 4201003.
    f.code = 0xC0000094;
    f.verbose = true;
    f.tid = 264;
    f.address = 0x401A2B;
    EXPECT_EQ(EXCEPTION_HEAD(f),
              "EXCEPTION_INTEGER_DIVIDE_BY_ZERO\r\n\r\nThread ID 264 adr : 4201003 / 401A2B\r\n");
}

class ExceptionTail : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        SOURCENB = 0;
        SOURCE[0] = "z:\\src\\prog.bas";
        PROCNB = 1;
        PROC[1].NM = "RATIO";
        line(0x401000, 6);
        line(0x401010, 6);  // the procedure's first line recorded twice
        line(0x401020, 8);
        line(0x401030, 9);
    }
    // Appends a record. The count goes up first, so slot 0 stays unused, and the slot is cleared
    // so that no field survives from another test.
    void line(uint32_t address, int32_t number) {
        int32_t i = ++LINENB;
        RLINE[i] = TLINE{};
        RLINE[i].AD = address;
        RLINE[i].NU = number;
        RLINE[i].PX = 1;
    }
};

TEST_F(ExceptionTail, ItNamesTheLineAndWarnsOfAFaultAtAProceduresStart) {
    // Address 401025 lies inside record 3, and the next record has another line number, so the
    // ordinary warning is given.
    std::string tail = EXCEPTION_TAIL(3, 0x401025, "    q = a \\ b");
    EXPECT_EQ(
        tail,
        "Possible error on this line but not SURE\r\rFile  : z:\\src\\prog.bas\rProc  : RATIO\rLine  : 8 "
        "(selected and put in red)\r    q = a \\ b\r\rTry To continue ? (if yes change values and/or use "
        "[M]odify execution)");
    // Between two records of one source line: the fault is in the procedure's start.
    EXPECT_EQ(EXCEPTION_TAIL(1, 0x401004, "")
                  .rfind("ERROR AT BEGINNING OF PROC NOT REALLY ON THIS LINE\rCHECK "
                         "DIM (e.g. width array to big), Preferably don't continue\r\r",
                         0),
              0u);
    EXPECT_EQ(EXCEPTION_TAIL(1, 0x401000, "").rfind("Possible", 0), 0u);  // at the line's start
    // Record 4 has no successor whose line number could be compared.
    EXPECT_EQ(EXCEPTION_TAIL(4, 0x401034, "").rfind("Possible", 0), 0u);  // the last line
    // Indexes outside 1 to LINENB name no record and give an empty text.
    EXPECT_EQ(EXCEPTION_TAIL(0, 0x401000, ""), "");
    EXPECT_EQ(EXCEPTION_TAIL(LINENB + 1, 0x401000, ""), "");
}

TEST(DebugString, CutAtItsEndOrAtFourHundredBytes) {
    // The zero at index 2 ends the text, so the x behind it is dropped.
    std::vector<uint8_t> text = {'h', 'i', 0, 'x'};
    EXPECT_EQ(DEBUGSTRING_ANSI(text), "hi");
    // No zero in 450 bytes, so the length limit alone makes the cut.
    std::vector<uint8_t> longer(450, 'a');
    EXPECT_EQ(DEBUGSTRING_ANSI(longer), std::string(400, 'a'));
    EXPECT_EQ(DEBUGSTRING_ANSI({}), "");
}

}  // namespace
}  // namespace sextant
