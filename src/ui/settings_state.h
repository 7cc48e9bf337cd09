// User settings that no other subsystem holds yet: the editor path, tooltips and hovering, the
// just-in-time command found before Sextant registered itself, log output and tracing. Written on the
// window thread (settings file, settings dialog); the log and trace flags are also read by the debug
// thread, which only reads them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace sextant {

extern std::string IDEEXE;   // editor started by "Launch IDE"
extern int32_t FLAGTOOLTIP;  // -1 tooltips active, 0 not
extern int32_t FLAGHOVER;    // -1 show/expand windows open by hovering, 0 not
// The just-in-time debugger command found before Sextant registered itself, as it was, and its
// "Auto" value, so that it is restored exactly; "" when none.
extern std::string JITPREV;
extern std::string JITPREVAUTO;
// FLAGLOG, the log output, and FLAGTRACE, what is traced, are the log sink's (core/log_sink.h).

}  // namespace sextant
