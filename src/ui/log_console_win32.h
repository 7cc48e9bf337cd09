// The log console of the window layer: a console allocated for Sextant's trace lines, titled
// "Sextant trace/log", whose close or Ctrl+C asks the main window to close. Any thread (through
// the log sink, which serialises the calls).
#pragma once

#include <windows.h>

#include "core/log_sink.h"

namespace sextant {

class Win32LogConsole : public LogConsole {
public:
    bool open(const std::string& header) override;
    void write(const std::string& text) override;
    void close() override;
    // The console's output handle, null while closed.
    HANDLE output() const { return output_; }

private:
    HANDLE output_ = nullptr;  // the console's own handle, freed with it
};

// The console the program uses: installed in the log sink by LOG_SINK_INIT.
Win32LogConsole& LOG_CONSOLE();

// The console control handler: a console close or Ctrl+C posts WM_CLOSE to the main window, which
// asks its closing question.
BOOL WINAPI CTRLHANDLER(DWORD kind);

}  // namespace sextant
