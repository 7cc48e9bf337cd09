// "Line Address" and the disassembly commands in the real main window, on a program loaded from
// its DWARF and stopped at its first line: the caret's line in the pane shown, the list window
// filled by the real objdump.exe. Window thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "sourceview/disassembly.h"
#include "ui/dispatch_win32.h"
#include "ui/small_dialogs_win32.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"

namespace sextant::test {
namespace {

void CaretOn(int32_t pane_line) {
    HWND pane = RICHEDITCUR;
    const auto at = static_cast<LONG>(SendMessageW(pane, EM_LINEINDEX, static_cast<WPARAM>(pane_line), 0));
    CHARRANGE range{at, at};
    SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// The list window's text for one of the commands, the window closed afterwards.
std::string ListingOf(int32_t command) {
    DISPATCH(command, 0);
    if (!HELPBX || !HEDIT1) return "(no list window)";
    const int n = GetWindowTextLengthA(HEDIT1);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(HEDIT1, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);
    return text;
}

TEST(Disassembly, LineAddressAndTheListingsOfALineAndItsProcedure) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("gccflow_dwarf.exe"))) << s.state();
    ASSERT_GT(LINENB, 30);
    // The pane of gccflow.bas shown and filled.
    ASSERT_TRUE(PUMP_UNTIL([] {
        return RICHEDITCUR.load() && SHWTAB == RLINE[1].SX &&
               SendMessageW(RICHEDITCUR, EM_GETLINECOUNT, 0, 0) >= 47;
    })) << s.state()
        << ", pane " << RICHEDITCUR.load() << " of source " << SHWTAB << " holding "
        << SendMessageW(RICHEDITCUR, EM_GETLINECOUNT, 0, 0) << " lines, sources " << SOURCENB + 1 << " "
        << SOURCE[0] << " " << s.boxes.all();

    // Line 10 of gccflow.bas, "t = n * 3", in Triple.
    CaretOn(9);
    DISPATCH(514, 0);
    const int32_t i = LINE_AT(9, SHWTAB);
    ASSERT_NE(i, 0);
    std::vector<ShownBox> told = s.boxes.with("Line memory address");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, LINE_ADR_TEXT(RLINE[i].AD));
    // An empty line and the heading of a procedure have none.
    for (int32_t line : {6, 7}) {
        CaretOn(line);
        DISPATCH(514, 0);
    }
    told = s.boxes.with("Line memory address");
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[1].text, "Not executable so no address");
    EXPECT_EQ(told[2].text, "Not executable so no address");

    char start[16], next[16];
    std::snprintf(start, sizeof start, "%x:", RLINE[i].AD);
    std::snprintf(next, sizeof next, "%x:", RLINE[i + 1].AD);
    CaretOn(9);
    const std::string line = ListingOf(517);
    EXPECT_EQ(line.rfind("t = n * 3\r\n\r\n", 0), 0u) << line;
    EXPECT_NE(line.find(start), std::string::npos) << line;
    EXPECT_EQ(line.find(next), std::string::npos) << "it stops at the next line\n" << line;

    CaretOn(9);
    const std::string proc = ListingOf(518);
    EXPECT_EQ(proc.rfind("PROC : TRIPLE\r\n", 0), 0u) << proc;
    const size_t text_at = proc.find("\r\nt = n * 3\r\n");
    ASSERT_NE(text_at, std::string::npos) << proc;
    EXPECT_EQ(proc.find(start), text_at + std::string("\r\nt = n * 3\r\n").size() + 2) << proc;
    EXPECT_NE(proc.find("\r\nEnd Function\r\n"), std::string::npos) << proc;
    EXPECT_TRUE(s.boxes.with("Dissassembly").empty()) << s.boxes.all();
}

}  // namespace
}  // namespace sextant::test
