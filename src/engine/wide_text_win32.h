// The one encoding inside Sextant is UTF-8; the system speaks UTF-16 and the compiler writes its
// paths in the ANSI code page. These conversions are the only crossing points, with the form of a
// path that the file functions accept at any length. Any thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sextant {

// UTF-8 to UTF-16 and back. A text that is no UTF-8 is the debuggee's own 8-bit text, read in the
// ANSI code page; an unpaired surrogate becomes U+FFFD.
std::wstring TEXT_WIDE(const std::string& utf8);
std::string TEXT_UTF8(const wchar_t* wide, size_t units);
std::string TEXT_UTF8(const std::wstring& wide);
// A zero-terminated UTF-16 text (null gives "").
std::string TEXT_UTF8(const wchar_t* wide);

// Text in the current ANSI code page (the compiler's encoding of source names) to UTF-8.
std::string TEXT_ANSI_TO_UTF8(const std::string& ansi);

// A path for the wide file functions: as it is while it is short, made absolute and given the
// "\\?\" prefix ("\\?\UNC\" for a share) once it reaches the length where the plain form fails.
std::wstring PATH_WIDE(const std::string& utf8);
// The same path absolute (the current folder before it when relative), in UTF-8; `file_part` gets
// the offset of its file name when asked. The path unchanged when the system cannot say.
std::string PATH_FULL(const std::string& utf8, size_t* file_part = nullptr);
// Whether the path names an existing file (not a folder).
bool PATH_IS_FILE(const std::string& utf8);

// The process's own arguments as the system splits its command line, program name first.
std::vector<std::string> PROCESS_ARGUMENTS();
// The process's command line as it was given, in UTF-8.
std::string PROCESS_COMMAND_LINE();
// The full path of a module of this process (null: the program itself).
std::string MODULE_PATH(HMODULE module = nullptr);

}  // namespace sextant
