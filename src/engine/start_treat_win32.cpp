// TREAT_FILE, the way every start begins, and the creation of the debug thread. Window thread.
#include <windows.h>

#include <exception>

#include "core/messages.h"
#include "core/view.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/kill_process_win32.h"
#include "engine/start_cmdline.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_reset.h"

namespace sextant {

namespace {

// The debug thread of the current (or last) debuggee; only the window thread touches it.
OwnedHandle debug_thread;

// A debuggee's process has ended once PRUN is 0; the rest of its thread is short.
constexpr uint32_t PREVIOUS_THREAD_WAIT_MS = 5000;

struct ThreadBody {
    void (*body)();
};

DWORD WINAPI DebugThreadEntry(LPVOID param) {
    ThreadBody start = *static_cast<ThreadBody*>(param);
    delete static_cast<ThreadBody*>(param);
    // Nothing may leave a thread entry; a debug thread that fails leaves no debuggee behind.
    try {
        start.body();
    } catch (const std::exception& e) {
        UI_MESSAGE("PROBLEM", std::string("Debug thread stopped : ") + e.what(),
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        PRUN = 0;
    } catch (...) {
        UI_MESSAGE("PROBLEM", "Debug thread stopped", SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        PRUN = 0;
    }
    return 0;
}

std::string ChooseFile(const std::string& name, const std::string& cmdline, std::string& args,
                       bool& attached) {
    if (name == NOFILE_NAME) return VIEW().pick_file("Select Exe file", "pgm *.exe or .bas|*.exe;*.bas||");
    if (!name.empty()) return name;
    START_REQUEST request = START_CMDLINE(cmdline);
    if (request.attach) {
        DBGPROCID = request.pid;
        HATTACH = request.event;
        attached = true;
        DEBUG_THREAD_START(DBG_ATTACH);
        return {};
    }
    if (request.fbc_options) CMDLFBC = request.options;
    args = request.args;
    return request.file;
}

}  // namespace

bool DEBUG_THREAD_START(void (*body)()) {
    auto* start = new ThreadBody{body};
    HANDLE thread = CreateThread(nullptr, 0, DebugThreadEntry, start, 0, nullptr);
    if (!thread) {
        delete start;
        UI_MESSAGE("ERROR unable to start the thread managing the debuggee", "Debuggee not running",
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        return false;
    }
    debug_thread.reset(thread);
    return true;
}

bool DEBUG_THREAD_END(uint32_t timeout_ms) {
    if (!debug_thread) return true;
    // The debug thread may need the engine's lock to reach its end.
    EngineLetGo let_go;
    DWORD begin = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - begin;
        DWORD left = timeout_ms == INFINITE ? INFINITE : (elapsed >= timeout_ms ? 0 : timeout_ms - elapsed);
        HANDLE thread = debug_thread.get();
        // The debug thread updates the windows with synchronous calls: those are served while
        // waiting, so that it can reach its end.
        DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0) {
            debug_thread.reset();
            return true;
        }
        if (woken != WAIT_OBJECT_0 + 1) return false;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

bool ATTACH_START(uint32_t pid) {
    DEBUG_THREAD_END(PREVIOUS_THREAD_WAIT_MS);
    DBGPROCID = pid;
    return DEBUG_THREAD_START(DBG_ATTACH);
}

void TREAT_FILE(const std::string& name) { TREAT_FILE_FROM(name, SEXTANT_ARGUMENTS()); }

void TREAT_FILE_FROM(const std::string& name, const std::string& cmdline) {
    // Only Sextant's own command line gives arguments: otherwise the executable keeps those of its
    // slot in the recent list (slot 0 for a restart).
    std::string args;
    if (PRUN != 0 && KILL_PROCESS("Trying to launch but debuggee still running") == 0) return;
    DEBUG_THREAD_END(PREVIOUS_THREAD_WAIT_MS);
    RE_INI();
    bool attached = false;
    std::string file = START_TRIM(ChooseFile(name, cmdline, args, attached));
    if (attached) return;
    file = START_FILE_RESOLVE(file);
    if (file.empty() || !START_FILE_EXISTS(file)) {
        UI_MESSAGE("File error", "No file or " + file + " doesn't exist");
        return;
    }
    if (!START_IS_EXE(file)) {
        file = PREP_DEBUG(file);
        if (file.empty()) return;
        if (!UI_QUESTION("Ready to debug", "Launch file --> " + file, SX_MB_ICONQUESTION)) return;
    }
    std::optional<uint32_t> type = DEBUGGEE_BINARY_TYPE(file);
    if (type && *type == SX_SCS_64BIT_BINARY) {
        UI_MESSAGE("Sextant 32bit", "can not be used for debugging 64bit exe...",
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        return;
    }
    EXENAME = file;
    EXE_SAV(EXENAME, args);
    DEBUG_THREAD_START(START_PGM);
}

}  // namespace sextant
