// Benchmarks of the source panes in the real main window under Wine's Rich Edit, on a generated
// 50,000-line source: loading it as plain text and with keyword highlighting (the ratio of the two,
// measured in the same run), one stop's DSP_CHANGE while stepping and when jumping far, and the
// idle-time colouring of a 5,000-line source. Prints "bench: NAME VALUE UNIT".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes_sink_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A FreeBASIC program of `count` lines: procedures of 20 lines with declarations, assignments,
// loops, calls, strings and comments.
std::string Generate(int count) {
    std::string text;
    for (int m = 0; m < count; ++m) {
        const std::string n = std::to_string(m);
        switch (m % 20) {
            case 0:
                text += "Function Compute" + n + "(ByVal a As Integer, ByRef s As String) As Integer";
                break;
            case 1:
                text += "    Dim total As Integer = a * 2 ' running total";
                break;
            case 2:
                text += "    Dim text As String = \"line " + n + " of the program\"";
                break;
            case 5:
                text += "    For i As Integer = 1 To a Step 2";
                break;
            case 6:
                text += "        If total Mod 3 = 0 Then total += i Else total -= 1";
                break;
            case 7:
                text += "    Next";
                break;
            case 12:
                text += "    Print \"value\"; total; Len(text)";
                break;
            case 18:
                text += "    Return total";
                break;
            case 19:
                text += "End Function";
                break;
            default:
                text += "    total = total + a * " + n + " ' step " + n;
                break;
        }
        text += "\r\n";
    }
    return text;
}

std::string WriteSource(const std::string& name, int lines) {
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    std::string path =
        std::string(folder) + "sextant_bench_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    for (char& c : path)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::string text = Generate(lines);
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

// One executable line per source line that is not a header or a comment-free end, as a loader
// would record them.
void LinesOf(int count) {
    TABLES_RESET();
    SOURCENB = 0;
    LINENB = 0;
    for (int m = 0; m < count && LINENB < LINEMAX; ++m) {
        if (m % 20 == 0 || m % 20 == 19) continue;
        TLINE& l = RLINE[static_cast<size_t>(++LINENB)];
        l.AD = 0x401000u + static_cast<uint32_t>(m) * 8u;
        l.NU = m + 1;
        l.SX = 0;
    }
}

// LOAD_SOURCES of the program image and its first paint, in milliseconds.
double LoadOnce(const std::string&, int32_t highlight) {
    SOURCES_RESET(false);
    Pump();
    HGLTFLAG = highlight;
    const auto begin = Clock::now();
    LOAD_SOURCES(0);
    if (HWND pane = RICHEDITCUR) UpdateWindow(pane);
    return MsSince(begin);
}

// The mean of DSP_CHANGE and the paint that follows, over the stops at the RLINE entries given.
double StopsMs(const std::vector<int32_t>& stops) {
    const auto begin = Clock::now();
    for (int32_t i : stops) {
        DSP_CHANGE(i);
        if (HWND pane = RICHEDITCUR) UpdateWindow(pane);
    }
    return MsSince(begin) / static_cast<double>(stops.size());
}

// Loads a generated source of `lines` lines as plain and as highlighted text, the best of two
// each, and prints both figures; returns the highlighted over the plain time.
double LoadFigures(int lines, const char* tag, std::string& path) {
    path = WriteSource(std::string(tag) + ".bas", lines);
    LinesOf(lines);
    SOURCE[0] = path;
    double plain = 1e30, highlighted = 1e30;
    for (int k = 0; k < 2; ++k) {
        plain = std::min(plain, LoadOnce(path, 0));
        highlighted = std::min(highlighted, LoadOnce(path, -1));
    }
    std::printf("bench: source_plain_ms_%s %.0f ms\n", tag, plain);
    std::printf("bench: source_load_highlight_ms_%s %.0f ms\n", tag, highlighted);
    std::fflush(stdout);
    return highlighted / plain;
}

void Run() {
    // The main window of the program, unless an earlier benchmark of the run made it.
    if (!WINDMAIN) {
        if (!WINMAIN_INIT(GetModuleHandleA(nullptr))) return;
        UI_WIN();
    }
    SOURCEVIEW_INIT();
    Pump();
    HGLT_IDLE = false;
    std::string small;
    LoadFigures(5000, "5k", small);
    DeleteFileA(small.c_str());
    std::string path;
    const double ratio = LoadFigures(50000, "50k", path);
    std::printf("bench: highlight_overhead_ratio_50k %.2f x\n", ratio);

    // Stops on the highlighted source: stepping line after line in the middle of the file, then
    // jumps between far parts of it.
    RUNTYPE = RTSTEP;
    std::vector<int32_t> steps;
    for (int32_t i = LINENB / 2; i < LINENB / 2 + 200; ++i) steps.push_back(i);
    StopsMs({steps.front()});
    std::printf("bench: dsp_change_ms_50k %.1f ms\n", StopsMs(steps));
    std::vector<int32_t> jumps;
    for (int k = 0; k < 20; ++k) jumps.push_back(1 + (k * 7919) % LINENB);
    std::printf("bench: dsp_change_jump_ms_50k %.1f ms\n", StopsMs(jumps));
    RUNTYPE = RTOFF;

    // The colouring left to idle time, for a whole 5,000-line source.
    small = WriteSource("5k.bas", 5000);
    LinesOf(5000);
    SOURCE[0] = small;
    LoadOnce(small, -1);
    const auto begin = Clock::now();
    HGLT_FINISH();
    std::printf("bench: hglt_idle_5k_ms %.0f ms\n", MsSince(begin));

    SOURCES_RESET(false);
    DeleteFileA(path.c_str());
    DeleteFileA(small.c_str());
    TABLES_RESET();
}

SEXTANT_BENCH("source_pane", Run);

}  // namespace
}  // namespace sextant
