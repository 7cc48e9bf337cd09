// The log file's path and its opening through the wide interface, and the log console installed.
// Window thread at start-up; the opener runs on whichever thread logs first.
#include "ui/log_sink_win32.h"

#include <cstdio>
#include <string>

#include "core/log_sink.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "ui/log_console_win32.h"

namespace sextant {

namespace {

std::FILE* WideOpen(const std::string& path) { return _wfopen(PATH_WIDE(path).c_str(), L"ab"); }

}  // namespace

void LOG_SINK_INIT() {
    LOG_FILE_SET(SEXTANT_FOLDER() + "\\dbg_log_file.txt");
    LOG_OPENER_SET(WideOpen);
    LOG_CONSOLE_SET(&LOG_CONSOLE());
}

}  // namespace sextant
