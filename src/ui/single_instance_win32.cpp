// The single-instance check (see single_instance_win32.h). Window thread.
#include "ui/single_instance_win32.h"

#include <windows.h>

#include "core/messages.h"

namespace sextant {

namespace {

// Never released nor waited on: it only marks a running instance, and goes with the process.
class Mark {
public:
    ~Mark() {
        if (handle_) CloseHandle(handle_);
    }
    void keep(HANDLE handle) {
        if (handle_) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

Mark mark;

}  // namespace

bool SINGLE_INSTANCE() {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, "Sextant");
    bool existed = semaphore && GetLastError() == ERROR_ALREADY_EXISTS;
    mark.keep(semaphore);
    if (!existed) return true;
    return UI_QUESTION("Starting Sextant", "An other occurence is already running.\rContinue ?",
                       SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL);
}

}  // namespace sextant
