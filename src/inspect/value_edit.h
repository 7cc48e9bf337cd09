// The value editor's rules: the number a field opens with, the bytes a typed value writes for each
// type, and the pointer levels of a pointer code. Portable; window thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

// The text of a value as its field opens with it: what follows the first "=" of `line` (at most 25
// characters), a Boolean's "False" as 0 and anything else as 1, read as a number and written back.
std::string EDIT_FIELDTEXT(const std::string& line, bool boolean);
// The bytes written for `text` typed for a value of type `type`: Byte and Boolean 1, Short and
// Ushort 2, Integer and 32-bit unsigned 4 (also any other type), Longint and Ulongint 8 (from the
// text itself), Single 4, Double 8.
std::vector<uint8_t> EDIT_BYTES(int32_t type, const std::string& text);
// The levels of pointer code `pt`: data pointers as they are, pointers to a sub (201..220) less 200,
// to a function (above 220) less 220.
int32_t EDIT_LEVELS(int32_t pt);

}  // namespace sextant
