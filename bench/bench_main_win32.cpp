// Entry of sextant-bench.exe: runs every registered benchmark, or those named as arguments.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "bench_registry.h"

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    for (const auto& entry : sextant::bench::REGISTRY()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], entry.name) == 0;
        if (!wanted) continue;
        entry.run();
        std::fflush(stdout);
    }
    return 0;
}
