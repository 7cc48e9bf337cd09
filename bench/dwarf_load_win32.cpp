// Benchmark of the DWARF loading: a program of 10,000 lines of the gcc back end loaded as Sextant
// loads it (objdump's two listings read through the pipe, the tables filled, the lines armed in
// the image laid out in memory), next to the two runs of objdump alone in the same process.
// Main thread of the bench. Prints "bench: NAME VALUE UNIT" lines.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_registry.h"
#include "core/debuggee_memory.h"
#include "debuginfo/objdump_tool_win32.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/image_memory.h"

namespace sextant::bench {
namespace {

constexpr const char* FIXTURE = "bench_dwarf_10k.exe";

std::string Beside(const char* name) {
    char path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The best of two: the first run also warms the file cache and Wine's process start.
void RunDwarfLoad() {
    const std::string program = Beside(FIXTURE);
    ObjdumpWin32& objdump = OBJDUMP_WIN32();
    if (!objdump.available()) {
        std::fprintf(stderr, "dwarf_load: no objdump.exe beside the bench\n");
        return;
    }
    double best_objdump = 1e30, best_load = 1e30;
    size_t listed = 0;
    for (int round = 0; round < 2; ++round) {
        listed = 0;
        auto begin = std::chrono::steady_clock::now();
        for (const char* option : {"--dwarf=info", "--dwarf=decodedline"})
            objdump.run(option, program, [&](std::string_view) { ++listed; });
        best_objdump = std::min(best_objdump, Ms(std::chrono::steady_clock::now() - begin));

        auto image = ImageMemory::from_file(program);
        if (!image) {
            std::fprintf(stderr, "dwarf_load: %s cannot be read\n", FIXTURE);
            return;
        }
        TABLES_PREDEFINED();
        TABLES_RESET();
        DBGMEM_SET(image.get());
        begin = std::chrono::steady_clock::now();
        DEBUG_EXTRACT(image->base(), program, 0);
        best_load = std::min(best_load, Ms(std::chrono::steady_clock::now() - begin));
        DBGMEM_SET(nullptr);
    }
    std::printf("bench: dwarf_lines_10k %d lines (%zu listing lines)\n", LINENB, listed);
    std::printf("bench: dwarf_objdump_ms_10k %.1f ms\n", best_objdump);
    std::printf("bench: dwarf_load_ms_10k %.1f ms\n", best_load);
    if (best_objdump > 0) std::printf("bench: dwarf_load_vs_objdump_10k %.2f x\n", best_load / best_objdump);
    TABLES_RESET();
}

}  // namespace

SEXTANT_BENCH("dwarf_load", RunDwarfLoad);

}  // namespace sextant::bench
