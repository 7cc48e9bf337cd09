// The fixtures debugged with the source view in the real main window: their .bas sources in named
// tabs, the current line of each stop selected and marked in the right pane, the pane and tab
// following a step into another module, the warning for a source newer than its program, a missing
// source reported while debugging goes on, the lines without code and the compile information.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "core/log_sink.h"
#include "debuginfo/tables.h"
#include "engine/line_dispatch_win32.h"
#include "sourceview/source_load.h"
#include "sourceview/source_load_win32.h"
#include "ui/display_state.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"

namespace sextant::test {
namespace {

std::string FILE_BYTES(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a source file as its pane shows them (any line end ends a line).
std::vector<std::string> FILE_LINES(const std::string& path) {
    std::vector<std::string> lines(1);
    const std::string bytes = FILE_BYTES(path);
    for (size_t p = 0; p < bytes.size(); ++p) {
        if (bytes[p] == '\r' || bytes[p] == '\n') {
            if (bytes[p] == '\r' && p + 1 < bytes.size() && bytes[p + 1] == '\n') ++p;
            lines.emplace_back();
        } else {
            lines.back().push_back(bytes[p]);
        }
    }
    return lines;
}

int32_t LineStart(const std::vector<std::string>& lines, int32_t index) {
    int32_t start = 0;
    for (int32_t m = 0; m < index; ++m)
        start += static_cast<int32_t>(lines[static_cast<size_t>(m)].size()) + 1;
    return start;
}

// Pane line `number` - 1 of the current pane is the current line: selected (at most DSPWIDTH
// characters), bold, underlined and in CLRCURLINE; the label shows its text.
void ExpectCurrent(const std::string& source_path, int32_t number) {
    SCOPED_TRACE("line " + std::to_string(number));
    HWND pane = RICHEDITCUR;
    ASSERT_NE(pane, nullptr);
    const std::vector<std::string> lines = FILE_LINES(source_path);
    ASSERT_LT(static_cast<size_t>(number - 1), lines.size());
    const std::string& text = lines[static_cast<size_t>(number - 1)];
    const int32_t start = LineStart(lines, number - 1);
    const int32_t length = std::min<int32_t>(static_cast<int32_t>(text.size()), DSPWIDTH);
    const CHARRANGE sel = SELECTION_OF(pane);
    EXPECT_EQ(sel.cpMin, start);
    EXPECT_EQ(sel.cpMax, start + length);
    const CharFormat f = FORMAT_AT(pane, start, length);
    EXPECT_TRUE(f.uniform);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.underline);
    EXPECT_EQ(f.colour, CLRCURLINE);
    std::string shown = text.substr(0, std::min<size_t>(static_cast<size_t>(length), 99));
    shown.erase(0, shown.find_first_not_of(" \t"));
    EXPECT_EQ(TextOf(HCURLINE), "Current line [" + std::to_string(number) + "]:" + shown);
}

// Pane line `number` - 1 of `pane` is back in the normal text colour.
void ExpectPlain(HWND pane, const std::string& source_path, int32_t number) {
    SCOPED_TRACE("old line " + std::to_string(number));
    const std::vector<std::string> lines = FILE_LINES(source_path);
    const int32_t start = LineStart(lines, number - 1);
    const CharFormat f =
        FORMAT_AT(pane, start, static_cast<int32_t>(lines[static_cast<size_t>(number - 1)].size()));
    EXPECT_TRUE(f.uniform);
    EXPECT_TRUE(f.automatic);
    EXPECT_FALSE(f.bold);
    EXPECT_FALSE(f.underline);
}

// The index of the loaded source whose file name is `name`, -1 when none.
int32_t SourceNamed(const std::string& name) {
    for (int32_t i = 0; i <= SOURCENB; ++i) {
        const std::string& path = SOURCE[static_cast<size_t>(i)];
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            (path.size() == name.size() || path[path.size() - name.size() - 1] == '\\'))
            return i;
    }
    return -1;
}

std::vector<std::string> TabTexts() {
    std::vector<std::string> texts;
    for (int t = 0; t < TAB_COUNT(); ++t) texts.push_back(TAB_TEXT(t));
    return texts;
}

struct FixtureTabs {
    const char* exe;
    std::vector<std::string> tabs;
};

// A case prints as its program and the tabs it expects.
void PrintTo(const FixtureTabs& c, std::ostream* os) {
    *os << c.exe << " {";
    for (size_t i = 0; i < c.tabs.size(); ++i) *os << (i ? ", " : "") << c.tabs[i];
    *os << "}";
}

class SourceTabs : public ::testing::TestWithParam<FixtureTabs> {};

TEST_P(SourceTabs, EverySourceInItsPaneUnderATabNamedAfterIt) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH(GetParam().exe))) << s.state();
    std::vector<std::string> tabs = TabTexts();
    std::vector<std::string> expected = GetParam().tabs;
    std::sort(tabs.begin(), tabs.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tabs, expected);
    for (int t = 0; t < TAB_COUNT(); ++t) {
        const int32_t source = SOURCE_OF_TAB(t);
        ASSERT_GE(source, 0);
        ASSERT_LE(source, SOURCENB);
        const std::string& path = SOURCE[static_cast<size_t>(source)];
        EXPECT_EQ(TAB_TEXT(t), path.substr(path.find_last_of('\\') + 1) + " (AS)");
        // The pane holds the file as it is, each line end a paragraph.
        std::u16string want;
        for (const std::string& line : FILE_LINES(path)) want += WIDE(line) + u"\r";
        want.pop_back();
        HWND pane = RICHEDIT_FIND(source);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(NARROW(PANE_READ(pane)), NARROW(want)) << path;
    }
    // The program's first source is shown, and nothing was reported.
    EXPECT_EQ(RICHEDITCUR.load(), RICHEDIT_FIND(RLINE[static_cast<size_t>(s.view.last.load())].SX));
    EXPECT_TRUE(IsWindowVisible(RICHEDITCUR));
    EXPECT_TRUE(s.boxes.with("Loading Source error").empty());
    EXPECT_TRUE(s.boxes.with("Loading source file").empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SourceTabs,
                         ::testing::Values(FixtureTabs{"demo.exe", {"demo.bas (AS)"}},
                                           FixtureTabs{"procs.exe", {"procs.bas (AS)"}},
                                           FixtureTabs{"records.exe", {"records.bas (AS)"}},
                                           FixtureTabs{"modules.exe",
                                                       {"modules.bas (AS)", "modpart.bas (AS)",
                                                        "modempty.bas (AS)", "shapes.bi (AS)"}}),
                         [](const ::testing::TestParamInfo<FixtureTabs>& info) {
                             const std::string exe = info.param.exe;
                             return exe.substr(0, exe.find('.'));
                         });

TEST(SourceStops, EachStepMarksItsLineAndGivesTheLastOneBack) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("demo.exe"))) << s.state();
    const int32_t demo = SourceNamed("demo.bas");
    ASSERT_GE(demo, 0);
    const std::string path = SOURCE[static_cast<size_t>(demo)];
    HWND pane = RICHEDIT_FIND(demo);
    EXPECT_EQ(RICHEDITCUR.load(), pane);
    EXPECT_EQ(SHWTAB, demo);
    EXPECT_EQ(SendMessageA(HTAB1, TCM_GETCURSEL, 0, 0), TAB_OF_SOURCE(demo));
    EXPECT_EQ(DBGSRC, path);
    ASSERT_EQ(CURLIG, 19);
    ExpectCurrent(path, 19);
    int32_t previous = 19;
    // Through the loop and into Square, whose lines are in the same pane.
    for (int32_t next : {20, 22, 23, 24, 10, 11, 12, 13, 25}) {
        ASSERT_TRUE(s.command(RUN_STEP));
        ASSERT_EQ(CURLIG, next);
        EXPECT_EQ(RLINE[static_cast<size_t>(RLINEOLD.load())].NU, next);
        ExpectCurrent(path, next);
        ExpectPlain(pane, path, previous);
        previous = next;
    }
}

// The PROC index of the procedure named `name`, as the log writes it; "?" when there is none.
std::string ProcIndex(const std::string& name) {
    for (int32_t p = 1; p <= PROCNB; ++p)
        if (PROC[static_cast<size_t>(p)].NM == name) return std::to_string(p);
    return "?";
}

struct TracedRun {
    std::vector<std::string> lines;  // the lines logged after the log's date line
    std::string main, square;        // the PROC indexes of main and SQUARE
};

// The demo stepped through `steps` with both traces on.
TracedRun TracedSteps(const std::vector<int32_t>& steps) {
    const std::string log = TEMP_PATH("source_trace.txt");
    DeleteFileA(log.c_str());
    LOG_FILE_SET(log);
    FLAGLOG = 2;
    FLAGTRACE = TRACE_PROCS | TRACE_LINES;
    TracedRun run;
    {
        SourceSession s;
        EXPECT_TRUE(s.start(FIXTURE_PATH("demo.exe"))) << s.state();
        run.main = ProcIndex("main");
        run.square = ProcIndex("SQUARE");
        for (int32_t next : steps) {
            EXPECT_TRUE(s.command(RUN_STEP));
            EXPECT_EQ(CURLIG, next);
        }
    }
    FLAGTRACE = 0;
    FLAGLOG = 0;
    DBG_PRT(LOG_CLOSE_ALL);
    run.lines = FILE_LINES(log);
    DeleteFileA(log.c_str());
    // The date line first; the last line end leaves an empty line.
    if (!run.lines.empty()) run.lines.erase(run.lines.begin());
    if (!run.lines.empty() && run.lines.back().empty()) run.lines.pop_back();
    return run;
}

TEST(SourceStops, TracedStepsLogEachCurrentLineAndTheProceduresEnteredAndLeft) {
    const TracedRun run = TracedSteps({20, 22, 23, 24, 10, 11, 12, 13, 25});
    const std::vector<std::string> expected = {"NEW proc " + run.main + " main",
                                               "Current line [19]:Dim i As Integer",
                                               "Current line [20]:Dim message As String",
                                               "Current line [22]:message = \"Sum of squares:\"",
                                               "Current line [23]:For i = 1 To 5",
                                               "Current line [24]:total = total + Square(i)",
                                               "NEW proc " + run.square + " SQUARE",
                                               "Current line [10]:Dim result As Integer",
                                               "Current line [11]:result = n * n",
                                               "Current line [12]:Return result",
                                               "Current line [13]:End Function",
                                               "RETURN to proc main",
                                               "Current line [25]:Next"};
    EXPECT_EQ(run.lines, expected);
}

TEST(SourceStops, AStepIntoAnotherModuleShowsItsPaneAndTab) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("modules.exe"))) << s.state();
    const int32_t first = SHWTAB;
    HWND first_pane = RICHEDITCUR;
    int32_t last_line = CURLIG;
    for (int k = 0; k < 40 && SHWTAB == first; ++k) {
        last_line = CURLIG;
        ASSERT_TRUE(s.command(RUN_STEP));
    }
    const int32_t other = SHWTAB;
    ASSERT_NE(other, first) << "no step left the first source";
    EXPECT_EQ(RLINE[static_cast<size_t>(s.view.last.load())].SX, other);
    EXPECT_EQ(CURTAB, other);
    EXPECT_EQ(RICHEDITCUR.load(), RICHEDIT_FIND(other));
    EXPECT_TRUE(IsWindowVisible(RICHEDITCUR));
    EXPECT_FALSE(IsWindowVisible(first_pane));
    EXPECT_EQ(SendMessageA(HTAB1, TCM_GETCURSEL, 0, 0), TAB_OF_SOURCE(other));
    EXPECT_EQ(DBGSRC, SOURCE[static_cast<size_t>(other)]);
    ExpectCurrent(SOURCE[static_cast<size_t>(other)], CURLIG);
    // The line left behind in the first module is plain text again.
    ExpectPlain(first_pane, SOURCE[static_cast<size_t>(first)], last_line);
}

TEST(SourceStops, AnExceptionShowsItsLineInTheBreakpointColourAndReportsItsText) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("engine_nullptr.exe"))) << s.state();
    const std::string path = SOURCE[static_cast<size_t>(SourceNamed("engine_nullptr.bas"))];
    ASSERT_TRUE(s.command(RUN_RUN)) << s.state();
    ASSERT_TRUE(PUMP_UNTIL([&] { return !s.boxes.with("EXCEPTION").empty(); })) << s.state();
    // The write through the null pointer, line 5 of the sub.
    EXPECT_EQ(CURLIG, 5);
    const std::vector<std::string> lines = FILE_LINES(path);
    const int32_t start = LineStart(lines, 4);
    const CharFormat f = FORMAT_AT(RICHEDITCUR, start, static_cast<int32_t>(lines[4].size()));
    EXPECT_EQ(f.colour, CLRPERBRK);
    EXPECT_TRUE(f.bold && f.underline);
    EXPECT_NE(s.boxes.with("EXCEPTION")[0].text.find("\r" + lines[4] + "\r"), std::string::npos)
        << s.boxes.with("EXCEPTION")[0].text;
}

// A copy of a fixture program in the temporary folder (its debug records still name the sources
// beside the fixture), with `from` replaced by `to` (of the same length) everywhere in it.
std::string CopyFixture(const std::string& exe, const std::string& name, const std::string& from = "",
                        const std::string& to = "") {
    std::string bytes = FILE_BYTES(FIXTURE_PATH(exe));
    if (!from.empty())
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
            bytes.replace(at, from.size(), to);
    const std::string copy = TEMP_PATH(name);
    std::ofstream(copy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return copy;
}

TEST(SourceWarnings, ASourceNewerThanTheProgramIsReportedAndLoaded) {
    const std::string copy = CopyFixture("demo.exe", "old_demo.exe");
    {
        // The program is dated long before its source was last written.
        HANDLE file = CreateFileA(copy.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SYSTEMTIME old{2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME stamp{};
        SystemTimeToFileTime(&old, &stamp);
        SetFileTime(file, nullptr, nullptr, &stamp);
        CloseHandle(file);
    }
    {
        SourceSession s;
        ASSERT_TRUE(s.start(copy)) << s.state();
        const int32_t demo = SourceNamed("demo.bas");
        ASSERT_GE(demo, 0);
        const std::vector<ShownBox> warnings = s.boxes.with("Loading source file");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].text, "WARNING Date of " + SOURCE[static_cast<size_t>(demo)] +
                                        "\n\r is > date of exe " + EXENAME);
        EXPECT_EQ(warnings[0].flags, SX_MB_SYSTEMMODAL | SX_MB_ICONWARNING);
        EXPECT_TRUE(SAME_PATH(EXENAME, copy));
        // The source is loaded all the same and its line marked.
        ExpectCurrent(SOURCE[static_cast<size_t>(demo)], 19);
    }
    DeleteFileA(copy.c_str());
}

TEST(SourceWarnings, AMissingSourceIsReportedAndDebuggingGoesOn) {
    // The copy's records name demx.bas, which is not there.
    const std::string copy = CopyFixture("demo.exe", "missing_demo.exe", "demo.bas", "demx.bas");
    {
        SourceSession s;
        ASSERT_TRUE(s.start(copy)) << s.state();
        const int32_t missing = SourceNamed("demx.bas");
        ASSERT_GE(missing, 0);
        const std::vector<ShownBox> errors = s.boxes.with("Loading Source error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, "File : " + SOURCE[static_cast<size_t>(missing)] + " not found");
        EXPECT_EQ(errors[0].flags, SX_MB_SYSTEMMODAL | SX_MB_ICONERROR);
        EXPECT_EQ(TAB_OF_SOURCE(missing), -1);
        EXPECT_EQ(CURLIG, 19);
        EXPECT_EQ(TextOf(HCURLINE), "Current line [19]:");
        ASSERT_TRUE(s.command(RUN_STEP));
        EXPECT_EQ(CURLIG, 20);
    }
    DeleteFileA(copy.c_str());
}

TEST(SourceMarks, LinesWithoutCodeAndProcedureEntriesTurnGreen) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("demo.exe"))) << s.state();
    const std::string path = SOURCE[static_cast<size_t>(SourceNamed("demo.bas"))];
    DSP_NOACCESS();
    const std::vector<std::string> lines = FILE_LINES(path);
    std::vector<int32_t> executable;  // lines that carry code and do not enter a procedure
    for (int32_t i = 1; i <= LINENB; ++i) {
        bool entry = false;
        for (int32_t p = 1; p <= PROCNB; ++p)
            entry = entry || PROC[static_cast<size_t>(p)].DB == RLINE[static_cast<size_t>(i)].AD;
        if (!entry) executable.push_back(RLINE[static_cast<size_t>(i)].NU);
    }
    HWND pane = RICHEDITCUR;
    for (int32_t n : {1, 4, 7, 9, 15, 21, 26}) {
        if (lines[static_cast<size_t>(n - 1)].empty()) continue;
        const bool code = std::count(executable.begin(), executable.end(), n) > 0;
        const CharFormat f = FORMAT_AT(pane, LineStart(lines, n - 1),
                                       static_cast<int32_t>(lines[static_cast<size_t>(n - 1)].size()));
        EXPECT_EQ(f.colour == CLRNOACCESS && !f.automatic, !code) << "line " << n;
    }
    // The procedure entry lines 9 and 15 count as lines without code; line 10 has code.
    EXPECT_EQ(FORMAT_AT(pane, LineStart(lines, 8), 8).colour, CLRNOACCESS);
    EXPECT_EQ(FORMAT_AT(pane, LineStart(lines, 14), 3).colour, CLRNOACCESS);
    EXPECT_NE(FORMAT_AT(pane, LineStart(lines, 10), 6).colour, CLRNOACCESS);
    // The current line is shown again and keeps its mark.
    ExpectCurrent(path, 19);
}

TEST(SourceInfo, TheCompileInformationOfAProgramInFourLines) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("records.exe"))) << s.state();
    COMPINFO_SH();
    const std::vector<ShownBox> info = s.boxes.with("Compilation Information");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].text,
              "version number of the compiler : 1.10.1\rbuild date : 2023-12-24\rbackend : gas\r"
              "debuggee compilation date : 12-22-2025 10:30:00");
}

}  // namespace
}  // namespace sextant::test
