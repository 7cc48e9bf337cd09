// Line addresses and the disassembly listing on a program loaded from its DWARF: the caret's
// line, the ranges of a line and of a procedure, and objdump's real listing of a procedure with
// the .bas lines put in where their code starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "host/dwarf_listing_runner.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"
#include "sourceview/disassembly.h"

namespace sextant {
namespace {

using namespace testing;

class Disassembly : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        OBJDUMP_SET_RUNNER(&runner);
        image = fixture_image("gccflow_dwarf.exe");
        ASSERT_TRUE(image);
        load(*image, 0, "Z:\\bin\\gccflow_dwarf.exe");
        ASSERT_GT(LINENB, 30);
        std::ifstream bas(std::string(SEXTANT_SOURCE_DIR) + "/tests/fixtures/gccflow/gccflow.bas");
        for (std::string l; std::getline(bas, l);) source.push_back(l);
    }
    void TearDown() override {
        OBJDUMP_SET_RUNNER(nullptr);
        LoaderTest::TearDown();
    }
    int32_t proc(const std::string& name) {
        for (int32_t p = 1; p <= PROCNB; ++p)
            if (PROC[p].NM == name) return p;
        return 0;
    }

    ListingRunner runner;
    std::unique_ptr<ImageMemory> image;
    std::vector<std::string> source;  // gccflow.bas
};

TEST_F(Disassembly, TheCaretsLineHasAnAddressUnlessItIsAHeadingOrHasNoCode) {
    struct Case {
        int32_t pane_line;  // from 0
        bool executable;
    } cases[] = {{9, true},    // t = n * 3
                 {8, true},    // Dim t: its memset is code
                 {7, false},   // Function Triple: the heading
                 {6, false},   // an empty line
                 {0, false}};  // a comment
    for (const Case& c : cases) {
        const int32_t i = LINE_AT(c.pane_line, 0);
        EXPECT_EQ(i != 0 && !PROC_HEADING(RLINE[i].AD), c.executable) << "pane line " << c.pane_line;
    }
    EXPECT_EQ(LINE_ADR_TEXT(0x4015C4), "Adr = 4199876 / &h 4015C4");
    EXPECT_EQ(LINE_AT(9, 1), 0) << "another source";
}

TEST_F(Disassembly, ALineRunsToTheNextOneAndTheLastToTheProceduresEnd) {
    const int32_t t = proc("TRIPLE");
    const int32_t i = LINE_AT(9, 0);  // t = n * 3
    ASSERT_NE(i, 0);
    TDISASM d = DISASM_LINE(i, "    t = n * 3");
    EXPECT_EQ(d.START, RLINE[i].AD);
    EXPECT_EQ(d.STOP, RLINE[i + 1].AD);
    EXPECT_EQ(d.TEXT, "t = n * 3\r\n\r\n");
    EXPECT_EQ(d.NEXTLINE, 0) << "no source line below";
    EXPECT_EQ(DISASM_OPTIONS(d), "-d --start-address=" + std::to_string(d.START) +
                                     " --stop-address=" + std::to_string(d.STOP) + " --no-show-raw-insn");
    // The procedure's last line: up to its end, not to the next procedure's first line.
    int32_t last = 0;
    for (int32_t k = 1; k <= LINENB; ++k)
        if (RLINE[k].PX == t) last = k;
    d = DISASM_LINE(last, "End Function");
    EXPECT_EQ(d.START, PROC[t].FN);
    EXPECT_EQ(d.STOP, PROC[t].ED);
}

TEST_F(Disassembly, AProceduresListingHasItsLinesWhereTheirCodeStarts) {
    const int32_t t = proc("TRIPLE");
    TDISASM d = DISASM_PROC(t);
    EXPECT_EQ(d.START, PROC[t].DB);
    EXPECT_EQ(d.STOP, PROC[t].ED);
    std::vector<int32_t> selected;
    DisasmListing listing(
        d, [&](int32_t nu, int32_t sx) { return sx == 0 ? source[static_cast<size_t>(nu - 1)] : "?"; },
        [&](int32_t nu) { selected.push_back(nu); });
    std::ifstream in(std::string(SEXTANT_SOURCE_DIR) + "/tests/dwarf/gccflow_dwarf.triple.disasm.txt");
    for (std::string l; std::getline(in, l);) listing.line(l);
    const std::string& text = listing.text();
    // The heading's entry is the procedure's label; its lines come before their first instruction.
    EXPECT_EQ(text.rfind("PROC : TRIPLE\r\n004015b0 <_TRIPLE@4>:\r\n", 0), 0u) << text;
    for (const char* want : {"\r\n\r\nDim t As Integer\r\n  4015bd:", "\r\n\r\nt = n * 3\r\n  4015c4:",
                             "\r\n\r\nReturn t\r\n  4015d0:", "\r\n\r\nEnd Function\r\n  4015da:"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(selected, (std::vector<int32_t>{9, 10, 11, 12}));
    EXPECT_EQ(text.find("file format"), std::string::npos) << "objdump's header left out";
}

}  // namespace
}  // namespace sextant
