// The just-in-time debugger's registry values (HKLM ...\AeDebug: "Debugger" and "Auto"), read and
// written with full access under the first of its two paths that opens. Window thread.
#pragma once

#include <string>

namespace sextant {

// The "Debugger" value (at most 149 characters); "" when the key does not open or the value is
// missing or longer.
std::string JIT_READ();
// The "Auto" value, "" when there is none.
std::string JIT_READ_AUTO();
// Writes "Debugger" = regstr and "Auto" = autostart. A key that does not open with full access,
// or a write refused, gives "Failed registring, check the rights" (caption "JIT debugger") and
// leaves both values as they were; false then.
bool JIT_WRITE(const std::string& regstr, const std::string& autostart);

}  // namespace sextant
