// Entry of sextant-bench.exe: runs every registered benchmark, or those named as arguments.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/rooms.h"
#include "bench_registry.h"
#include "debuginfo/objdump_tool_win32.h"
#include "ui/settings_file_win32.h"

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    sextant::ROOMS_CONNECT();
    // The figures are those of a Sextant started without a settings file, whatever a run left beside it.
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    sextant::INI_FOLDER = std::string(temp) + "sextant-bench-without-settings";
    sextant::OBJDUMP_SET_RUNNER(&sextant::OBJDUMP_WIN32());
    for (const auto& entry : sextant::bench::REGISTRY()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], entry.name) == 0;
        if (!wanted) continue;
        entry.run();
        std::fflush(stdout);
    }
    return 0;
}
