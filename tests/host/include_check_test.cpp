// The include check between the rooms (tools/check-includes), run as the build runs it: over a
// small tree of sources it prints each include a room may not make, with its file and line, and
// fails; over Sextant's own sources it passes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sextant {
namespace {

namespace fs = std::filesystem;

// Runs the include checker as a child process and compares its exit status and printed text with
// what a given source tree should produce. Write fills a temporary tree that the IncludeCheck
// fixture creates and removes around each test, and RunCheck returns the result as a CheckRun. One
// test expects an exact list of violations; the other expects silence on an allowed tree and
// success on the real sources. A status of -1 means that the script gave no exit code.
struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun RunCheck(const fs::path& src) {
    // The single quotes keep a path with spaces as one argument, and 2>&1 puts error messages into
    // the same captured text, since popen reads standard output only.
    const std::string command =
        "bash '" SEXTANT_SOURCE_DIR "/tools/check-includes' '" + src.string() + "' 2>&1";
    CheckRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // fgets returns at most 511 characters at a time; appending each piece rebuilds longer lines
    // unchanged.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it must be decoded; a shell ended by a
    // signal keeps -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A source file whose lines are `lines`, under `root`.
void Write(const fs::path& root, const std::string& name, const std::vector<std::string>& lines) {
    fs::create_directories((root / name).parent_path());
    std::ofstream out(root / name);
    for (const std::string& line : lines) out << line << "\n";
}

class IncludeCheck : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's trees.
    fs::path root = fs::temp_directory_path() / ("sextant_include_check_" + std::to_string(getpid()));
    void SetUp() override {
        // Clears leftovers of an earlier run that had the same process id, which would otherwise
        // add files to the check.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
};

// The tree mixes allowed and forbidden includes, so the exact comparison catches both a missed
// violation and a false alarm.
TEST_F(IncludeCheck, PrintsEachIncludeARoomMayNotMakeWithItsFileAndLine) {
    Write(root, "core/view.cpp",
          {"// the seam", "#include \"core/view.h\"", "#include \"engine/breakpoints.h\""});
    Write(root, "debuginfo/loader.cpp",
          {"#include \"core/messages.h\"", "#include \"debuginfo/tables.h\"",
           "#include \"engine/watch_link.h\""});
    // The fourth line has blanks before and after the #, which is still a valid directive and must
    // be reported.
    Write(root, "engine/reset.cpp",
          {"#include <vector>", "#include \"debuginfo/tables.h\"", "#include \"inspect/running_vars.h\"",
           "  #  include \"sourceview/keyword_scan.h\"", "#include \"ui/dispatch.h\""});
    // Only the first three are allowed: inspect may use the ui's control and window handle
    // headers, but not its main window or sourceview.
    Write(root, "inspect/tree_win32.cpp",
          {"#include \"engine/proc_tracking.h\"", "#include \"ui/ui_controls_win32.h\"",
           "#include \"ui/window_handles_win32.h\"", "#include \"ui/main_window_win32.h\"",
           "#include \"sourceview/source_panes_win32.h\""});
    // This ui file belongs to the window platform and is held to a stricter rule than
    // dispatch.cpp: inspect/watches.h is accepted there but reported here.
    Write(root, "ui/ui_controls_win32.cpp",
          {"#include \"ui/ui_fonts_win32.h\"", "#include \"engine/wide_text_win32.h\"",
           "#include \"ui/menus.h\"", "#include \"inspect/watches.h\""});
    Write(root, "ui/dispatch.cpp",
          {"#include \"inspect/watches.h\"", "#include \"sourceview/source_panes.h\"",
           "#include \"app/rooms.h\""});
    // Neither this file nor app/main.cpp appears in the expected list, so everything they include
    // must be accepted.
    Write(root, "sourceview/panes.cpp",
          {"#include \"ui/main_window_win32.h\"", "#include \"inspect/running_vars.h\""});
    Write(root, "app/main.cpp", {"#include \"app/rooms.h\"", "#include \"ui/main_window_win32.h\""});

    const CheckRun run = RunCheck(root);
    EXPECT_EQ(run.status, 1);
    const std::string engine = " (engine includes only core and debuginfo)";
    const std::string inspect =
        " (inspect includes only core, debuginfo, engine and the window platform of the ui)";
    const std::string platform = " (the window platform includes only core, debuginfo, engine and itself)";
    // The order matters, because the output is compared as one string: files run alphabetically by
    // path, and lines ascend within a file. Paths start with src/ although the tree's root has
    // another name.
    const std::vector<std::string> expected = {
        "src/core/view.cpp:3: core includes engine/breakpoints.h (core includes no room)",
        "src/debuginfo/loader.cpp:3: debuginfo includes engine/watch_link.h (debuginfo includes only core)",
        "src/engine/reset.cpp:3: engine includes inspect/running_vars.h" + engine,
        "src/engine/reset.cpp:4: engine includes sourceview/keyword_scan.h" + engine,
        "src/engine/reset.cpp:5: engine includes ui/dispatch.h" + engine,
        "src/inspect/tree_win32.cpp:4: inspect includes ui/main_window_win32.h" + inspect,
        "src/inspect/tree_win32.cpp:5: inspect includes sourceview/source_panes_win32.h" + inspect,
        "src/ui/dispatch.cpp:3: ui includes app/rooms.h (no room includes the program top)",
        "src/ui/ui_controls_win32.cpp:3: ui includes ui/menus.h" + platform,
        "src/ui/ui_controls_win32.cpp:4: ui includes inspect/watches.h" + platform,
    };
    std::string joined;
    for (const std::string& line : expected) joined += line + "\n";
    EXPECT_EQ(run.output, joined);
}

TEST_F(IncludeCheck, PassesWhenEveryRoomIncludesOnlyTheRoomsBelowIt) {
    Write(root, "debuginfo/loader.cpp", {"#include \"core/messages.h\"", "#include \"debuginfo/tables.h\""});
    Write(root, "inspect/tree_win32.cpp",
          {"#include \"engine/proc_tracking.h\"", "#include \"ui/ui_controls_win32.h\""});
    const CheckRun clean = RunCheck(root);
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.output, "");
    // Sextant's own sources hold to the rule.
    const CheckRun own = RunCheck(SEXTANT_SOURCE_DIR "/src");
    // On failure the script's own output is shown, which names the offending includes.
    EXPECT_EQ(own.status, 0) << own.output;
}

}  // namespace
}  // namespace sextant
