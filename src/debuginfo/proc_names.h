// Display names of mangled procedure and variable names, and small text utilities.
#pragma once

#include <string>

namespace sextant {

std::string CUTUP_PROC(const std::string& FULLNAME);
std::string CUTUP_OP(const std::string& OP);
std::string PARSE_TYPEOPE(int VCHAR);
std::string CUTUP_NAMES(const std::string& STRG);
void STR_REPLACE(std::string& STRG, const std::string& SRCH, const std::string& REPL);

}  // namespace sextant
