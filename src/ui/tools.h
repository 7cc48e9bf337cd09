// The texts and numbers of the tools menu: the editor's command line, the conversion of a number
// to decimal, hexadecimal and binary, the text of a translated system error and the help's place.
// Portable; window thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

// One argument quoted so that a program splitting its command line as Windows does gets `text`
// back whole: in double quotes, a quote inside escaped, the backslashes before a quote or the end
// doubled. No blank, quote or other character can end the argument early or add one.
std::string ARG_QUOTE(const std::string& text);
// The editor's command line: the editor, then every source file, each one quoted argument.
std::string IDE_CMDLINE(const std::string& ide, const std::vector<std::string>& sources);
// The folder of a path, its last "\" included; "" when it has none.
std::string PATH_FOLDER(const std::string& path);

// A number typed for "Bin/Dec/Hex": blanks skipped, &h, &o, &b or & and a digit for hexadecimal,
// octal and binary, otherwise decimal with an exponent written E or D; 0 when there is no number.
double DHB_NUMBER(const std::string& text);
// The answer of "Bin/Dec/Hex": "Dec= " + the value (up to 16 significant digits) + "\n" + "Hex=" +
// the value as a 64-bit integer in upper-case hexadecimal + "\n" + "Bin=" + the same in binary.
// The integer is the value rounded; from 2^63 on it is unsigned, below 0 two's complement.
std::string DHB_TEXT(double value);

// The answer of "Translate Win Message": "Code : " + the number as typed + "\n" + "Message : " +
// the system's text.
std::string WINMSG_TEXT(const std::string& typed, const std::string& message);

// The help's first page in Sextant's folder.
std::string HELP_FILE(const std::string& folder);

}  // namespace sextant
