// Benchmarks of the variable tree and of the tables: a refresh of the tree at a stop with 3,000
// globals and a 10,000-element array of records shown, its values read from another process
// through the stop cache and the lines sent from a second thread as the debug thread sends them;
// and Sextant's memory with every table at capacity. Prints "bench: NAME VALUE UNIT" lines.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_registry.h"

#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "inspect/running_vars.h"
#include "inspect/var_tree_win32.h"

namespace sextant {
namespace {

constexpr int32_t TREC = 18;
constexpr int32_t INTEGERS = 2000, DOUBLES = 499, STRINGS = 300, RECORDS = 200;  // + the array: 3,000
constexpr int32_t ELEMENTS = 10000;
constexpr uint32_t REGION = 1 << 20;

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The memory of the other process, counting the calls that reach it.
class CountingMemory : public DebuggeeMemory {
public:
    bool read(uint32_t address, void* out, size_t size) override {
        ++calls;
        return inner.read(address, out, size);
    }
    bool write(uint32_t address, const void* data, size_t size) override {
        ++calls;
        return inner.write(address, data, size);
    }
    ProcessMemory inner;
    std::atomic<int> calls{0};
};

// The seam's tree operations on one tree control, as the window layer does them.
class BenchView : public ViewSink {
public:
    HWND tree = nullptr;
    TVHANDLE tree_add(Tree, TVHANDLE parent, TVHANDLE after, const std::string& text) override {
        return reinterpret_cast<TVHANDLE>(TREE_ADDITEM(TREE_ITEM(parent), text, TREE_AFTER(after), tree));
    }
    void tree_set_text(Tree, TVHANDLE item, const std::string& text) override {
        TREE_UPDITEM(TREE_ITEM(item), text, tree);
    }
};

void Variable(int32_t i, const std::string& name, int32_t t, uint32_t address, int32_t arr = 0) {
    VRB[i] = TVRB();
    VRB[i].NM = name;
    VRB[i].TYP = t;
    VRB[i].MEM = MEM_SHARED;
    VRB[i].ADR = static_cast<int32_t>(address);
    VRB[i].ARR = arr;
}

// The debuggee's globals: scalars 8 bytes apart, string descriptors with their texts, records
// of an Integer, a Double and a String, and the array of records.
struct Layout {
    uint32_t base = 0;
    uint32_t scalars() const { return base; }
    uint32_t texts() const { return base + 0x8000; }
    uint32_t records() const { return base + 0x10000; }
    uint32_t array() const { return base + 0x20000; }
};

void DefineTables(const Layout& at) {
    TABLES_PREDEFINED();
    TABLES_RESET();
    CUDT[1] = TCUDT{"X", 1, 0};
    CUDT[2] = TCUDT{"Y", 12, 4};
    CUDT[3] = TCUDT{"NAME", 13, 12};
    CUDTNB = 3;
    UDT[TREC].NM = "TREC";
    UDT[TREC].LB = 1;
    UDT[TREC].UB = 3;
    UDT[TREC].LG = 24;
    UDTMAX = TREC;
    ARR[1].DM = 1;
    ARR[1].NLU[0] = {1, ELEMENTS};
    ARRNB = 1;
    struct Kind {
        const char* name;
        int32_t type, count;
    };
    int32_t i = 0;
    for (const Kind& kind : {Kind{"INT", 1, INTEGERS}, Kind{"DBL", 12, DOUBLES}, Kind{"STR", 13, STRINGS}}) {
        for (int32_t k = 0; k < kind.count; ++k) {
            ++i;
            Variable(i, kind.name + std::to_string(k), kind.type, at.scalars() + 8 * i);
        }
    }
    for (int32_t k = 0; k < RECORDS; ++k)
        Variable(++i, "REC" + std::to_string(k), TREC, at.records() + 24 * k);
    Variable(++i, "TABLE", TREC, at.array(), 1);
    VRBGBL = i;
}

void FillDebuggee(HANDLE process, const Layout& at) {
    std::vector<uint8_t> image(REGION);
    auto put32 = [&](uint32_t address, uint32_t value) { std::memcpy(&image[address - at.base], &value, 4); };
    for (int32_t i = 1; i <= VRBGBL; ++i) {
        if (VRB[i].TYP == 13) {
            const uint32_t text = at.texts() + 32 * static_cast<uint32_t>(i % 512);
            put32(static_cast<uint32_t>(VRB[i].ADR), text);
            std::snprintf(reinterpret_cast<char*>(&image[text - at.base]), 32, "string number %d", i);
        } else if (VRB[i].TYP == 1 || VRB[i].TYP == 12) {
            put32(static_cast<uint32_t>(VRB[i].ADR), static_cast<uint32_t>(i));
        }
    }
    for (int32_t e = 0; e < ELEMENTS; ++e) put32(at.array() + 24 * e, static_cast<uint32_t>(e));
    WriteProcessMemory(process, reinterpret_cast<void*>(static_cast<uintptr_t>(at.base)), image.data(),
                       REGION, nullptr);
}

// The debuggee ran a step: a few of its integers changed.
void Step(HANDLE process, const Layout& at, int round) {
    for (int32_t k = 1; k <= 30; ++k) {
        const uint32_t value = static_cast<uint32_t>(1000 * round + k);
        WriteProcessMemory(process,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(at.scalars() + 8 * 50 * k)), &value,
                           4, nullptr);
    }
    MEMCACHE_DROP();
}

using Work = void (*)();
constexpr UINT MSG_RUN = WM_APP + 1;

// The window thread runs what the debug thread hands it in one message, as the main window does
// with the refresh and the creation of running variables.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == MSG_RUN) {
        reinterpret_cast<Work>(wparam)();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Runs `work` from a second thread, as the debug thread does, while this one (the window thread)
// handles the window calls: each tree call sent across, or (`hop`) the whole work in one message.
double FromDebugThread(HWND host, Work work, bool hop) {
    const auto start = std::chrono::steady_clock::now();
    const DWORD window_thread = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        if (hop) {
            SendMessageA(host, MSG_RUN, reinterpret_cast<WPARAM>(work), 0);
        } else {
            work();
        }
        done = true;
        PostThreadMessageA(window_thread, WM_NULL, 0, 0);
    });
    while (!done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT | QS_SENDMESSAGE);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    worker.join();
    return Ms(start);
}

void RefreshBench() {
    // A debuggee: a fixture started suspended, with our data written into a region of its own.
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char command[] = "engine_loop.exe";
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi)) {
        std::printf("bench: missing engine_loop.exe\n");
        return;
    }
    OwnedHandle thread(pi.hThread);
    DBGHAND = OwnedHandle(pi.hProcess);
    void* region = VirtualAllocEx(pi.hProcess, nullptr, REGION, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    Layout at;
    at.base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(region));
    DefineTables(at);
    FillDebuggee(pi.hProcess, at);

    CountingMemory memory;
    DBGMEM_SET(&memory);
    MEMCACHE_DROP();
    WNDCLASSA host_class{};
    host_class.lpfnWndProc = HostProc;
    host_class.hInstance = GetModuleHandleA(nullptr);
    host_class.lpszClassName = "SextantBenchHost";
    RegisterClassA(&host_class);
    HWND window = CreateWindowExA(0, host_class.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 600,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    BenchView view;
    view.tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, 0,
                                0, 400, 600, window, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    VIEW_SET_SINK(&view);

    // Each way twice: the globals created and shown for the first time, then refreshes at stops
    // where the debuggee changed a few values.
    struct Figures {
        double load = 0, first = 0, refresh = 1e9;
        int calls = 0;
    };
    auto measure = [&](bool hop) {
        SendMessageA(view.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        VAR_RESET();
        PROCR_RESET();
        Figures f;
        f.load = FromDebugThread(
            window, [] { GLOBALS_LOAD(0); }, hop);
        VRR[VRRNB - 3].IX[0] = 7777;  // the element of the array shown
        f.first = FromDebugThread(window, VAR_SH, hop);
        for (int round = 1; round <= 5; ++round) {
            Step(pi.hProcess, at, round);
            memory.calls = 0;
            f.refresh = std::min(f.refresh, FromDebugThread(window, VAR_SH, hop));
            f.calls = memory.calls;
        }
        return f;
    };
    const Figures across = measure(false);
    const Figures hop = measure(true);

    std::printf("bench: var_refresh_ms %.2f ms\n", hop.refresh);
    std::printf("bench: var_refresh_memory_calls %d calls\n", hop.calls);
    std::printf("bench: var_refresh_first_ms %.2f ms\n", hop.first);
    std::printf("bench: var_globals_load_ms %.2f ms\n", hop.load);
    std::printf("bench: var_refresh_each_call_across_ms %.2f ms\n", across.refresh);
    std::printf("bench: var_refresh_first_each_call_across_ms %.2f ms\n", across.first);
    std::printf("bench: var_globals_load_each_call_across_ms %.2f ms\n", across.load);
    std::printf("bench: var_records %d records\n", VRRNB);

    VIEW_SET_SINK(nullptr);
    DestroyWindow(window);
    DBGMEM_SET(nullptr);
    MEMCACHE_DROP();
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    DBGHAND.reset();
    VAR_RESET();
}

// Every table at capacity, with names and texts of ordinary lengths.
void MemoryBench() {
    TABLES_PREDEFINED();
    for (int32_t p = 1; p <= PROCMAX; ++p) PROC[p].NM = "PROCEDURE_" + std::to_string(p);
    for (int32_t i = 1; i <= LINEMAX; ++i) RLINE[i].NU = i;
    for (int32_t i = 1; i <= VRBMAX; ++i) VRB[i].NM = "VARIABLE_" + std::to_string(i);
    for (int32_t t = TYPE_FIRSTUSER; t <= TYPEMAX; ++t) UDT[t].NM = "USER_TYPE_" + std::to_string(t);
    for (int32_t j = 1; j <= CUDTMAX; ++j) CUDT[j].NM = "COMPONENT_" + std::to_string(j);
    for (int32_t s = 0; s <= SRCMAX; ++s)
        SOURCE[s] = "c:\\projects\\program\\sources\\module" + std::to_string(s) + ".bas";
    for (int32_t d = 1; d <= DLLMAX; ++d)
        DLLDATA[d].FNM = "c:\\windows\\system32\\library" + std::to_string(d) + ".dll";
    for (int32_t r = 1; r <= VRRMAX; ++r) {
        VRR[r].TX = "VARIABLE_" + std::to_string(r % 20000) + " <Shared / Integer>=" + std::to_string(r);
    }
    VRRNB = VRRMAX;
    PROCRNB = PROCRMAX;
    for (int32_t k = 1; k <= THREADMAX; ++k) THREAD[k].CHAIN.assign(1000, 0);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    // NOTE(2026-12-22): Wine 8 reports no PrivateUsage; its PagefileUsage is the same commit charge.
    const size_t committed = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    std::printf("bench: memory_full_tables_mb %.1f MB\n", committed / (1024.0 * 1024.0));
    std::printf("bench: memory_full_tables_working_set_mb %.1f MB\n",
                counters.WorkingSetSize / (1024.0 * 1024.0));
    VRRNB = 0;
    PROCRNB = 0;
}

SEXTANT_BENCH("var_refresh", RefreshBench);
SEXTANT_BENCH("memory_full_tables", MemoryBench);

}  // namespace
}  // namespace sextant
