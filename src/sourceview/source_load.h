// The portable rules of loading the debuggee's sources into their panes: the size limit, how a
// file's bytes become the pane's text, the tab labels, the messages, the first line of main and the
// compile information shown on request. Window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

constexpr int64_t SOURCEMAXSIZE = 5000000;  // bytes of the largest source loaded
constexpr int32_t TEXTLIMITMARGIN = 10000;  // characters a pane may hold beyond its file's size

// How the bytes of a file are given to its pane.
enum class SRCENCODING : uint8_t {
    ANSI,   // 8-bit text in the system code page, ending at the first zero byte
    UTF16,  // UTF-16 little-endian after the byte order mark FF FE, ending at the first zero unit
};
SRCENCODING SOURCE_ENCODING(const std::string& bytes);
// The UTF-16 units of a file with the byte order mark (the mark left out, a last odd byte dropped).
std::u16string SOURCE_UTF16(const std::string& bytes);
// The bytes of an 8-bit file up to its first zero byte.
std::string SOURCE_ANSI(const std::string& bytes);

// The tab label of source i: its file name in lower case and the suffix of SRCCOMP[i].
std::string SOURCE_TABLABEL(int32_t i);

// Message texts of the loading (captions: "Loading Source error", "Loading source file").
std::string SOURCE_NOTFOUND_TEXT(const std::string& path);
std::string SOURCE_TOOLARGE_TEXT(const std::string& path, int64_t size);
std::string SOURCE_NEWER_TEXT(const std::string& path, const std::string& exe);

// After the program image was loaded: the procedure `main` gets the line of the first RLINE entry
// whose address is above its start, and RLINEOLD that entry. Nothing when there is no `main` or no
// such line.
void MAIN_LINE_FIX();

// The box COMPINFO_SH shows for COMPINFO.
struct TCOMPINFOBOX {
    std::string caption;
    std::string text;
};
TCOMPINFOBOX COMPINFO_BOX(const std::string& info);

}  // namespace sextant
