// Entry of the Wine test executable. It ends the process with ExitProcess, as Sextant does: a
// debug thread of the last test may still be running, and the other threads must stop before
// the static tables are destroyed, not after. The settings file of the process is in a folder of
// its own, so that no test reads what another one wrote.
#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/rooms.h"
#include "debuginfo/objdump_tool_win32.h"
#include "ui/settings_file_win32.h"

namespace sextant::test {
namespace {

// Wine 8 crashes the whole process (SIGSEGV in its thread start-up) when ExitProcess ends a
// thread that has not yet finished starting. GoogleTest starts such a thread, a watcher, the
// first time a thread uses its per-thread state (SCOPED_TRACE does): a test that traces and ends
// at once ended in a crash after passing, about once in thirty runs. So the process ends only
// once every thread it has has started. A thread has started when the loader tells this image
// of it: from then on it ends as any other.
constexpr int MAX_THREADS = 4096;
std::atomic<DWORD> started_ids[MAX_THREADS];
std::atomic<int> started_count{0};

void RecordStarted(DWORD id) {
    const int k = started_count.fetch_add(1);
    if (k < MAX_THREADS) started_ids[k] = id;
}

bool HasStarted(DWORD id) {
    const int n = started_count.load() < MAX_THREADS ? started_count.load() : MAX_THREADS;
    for (int k = 0; k < n; ++k)
        if (started_ids[k] == id) return true;
    return false;
}

void NTAPI ThreadAttached(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) RecordStarted(GetCurrentThreadId());
}

// Whether a thread of this process other than the caller is still starting.
bool ThreadStarting() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    bool starting = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more && !starting;
         more = Thread32Next(snapshot, &entry))
        starting = entry.th32OwnerProcessID == GetCurrentProcessId() &&
                   entry.th32ThreadID != GetCurrentThreadId() && !HasStarted(entry.th32ThreadID);
    CloseHandle(snapshot);
    return starting;
}

// The threads that ran before this image could be told of them have long started.
void RecordThreadsAlreadyRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) RecordStarted(entry.th32ThreadID);
    CloseHandle(snapshot);
}

std::string OwnSettingsFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder =
        std::string(temp) + "sextant-wintests-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void RemoveSettingsFolder(const std::string& folder) {
    for (const char* name : {"\\sextant.ini", "\\sextantsav.ini", "\\sextant.ini.new"})
        DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

// Waits, at most two seconds, until no thread is starting.
void WaitForStartingThreads() {
    for (int waited = 0; waited < 2000 && ThreadStarting(); ++waited) Sleep(1);
}

}  // namespace
}  // namespace sextant::test

// The loader calls the image's thread callbacks in each new thread once it has started.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK sextant_thread_attached =
    sextant::test::ThreadAttached;

int main(int argc, char** argv) {
    sextant::test::RecordThreadsAlreadyRunning();
    ::testing::InitGoogleTest(&argc, argv);
    sextant::ROOMS_CONNECT();
    const std::string folder = sextant::test::OwnSettingsFolder();
    sextant::INI_FOLDER = folder;
    sextant::OBJDUMP_SET_RUNNER(&sextant::OBJDUMP_WIN32());
    const int rc = RUN_ALL_TESTS();
    sextant::test::RemoveSettingsFolder(folder);
    std::fflush(stdout);
    std::fflush(stderr);
    sextant::test::WaitForStartingThreads();
    ExitProcess(static_cast<UINT>(rc));
}
