// The system's own text for an error number, as the user is told a failure the system reported.
// Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The system's description of `code`, with "%1" replaced by `subject` (the file the failing call
// was about), without the line end; empty when the system has none.
std::string SYSTEM_ERROR_TEXT(uint32_t code, const std::string& subject = "");

// "error 193: <the system's text>", or "error 193" alone when the system has no text.
std::string SYSTEM_ERROR_LINE(uint32_t code, const std::string& subject = "");

}  // namespace sextant
