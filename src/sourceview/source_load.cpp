// Loading rules of the source panes (see source_load.h). Window thread.
#include "sourceview/source_load.h"

#include <algorithm>

#include "debuginfo/tables.h"
#include "inspect/var_select.h"
#include "sourceview/source_panes.h"

namespace sextant {

// Decides how a source file's raw bytes become pane text, and builds the labels and messages that
// go with loading. The loader asks for the encoding first and then takes one of two paths: the
// UTF-16 one skips the mark and joins byte pairs, the 8-bit one only cuts at a zero byte. These
// functions return values and keep no state, except the fix for main, which writes to the shared
// procedure table and current-line index and so needs the debug tables filled beforehand.
SRCENCODING SOURCE_ENCODING(const std::string& bytes) {
    // Where plain char is signed, the byte FF reads as -1 and would never equal 0xFF, hence the
    // casts.
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
        return SRCENCODING::UTF16;
    return SRCENCODING::ANSI;
}

std::u16string SOURCE_UTF16(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starting at 2 skips the mark, and the p + 1 test keeps the second byte of a pair in range: 5
    // bytes give one unit, from bytes 2 and 3.
    for (size_t p = 2; p + 1 < bytes.size(); p += 2) {
        const auto unit =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[p]) | static_cast<uint8_t>(bytes[p + 1]) << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return units;
}

// Without a zero byte, find returns npos and substr then takes the whole text.
std::string SOURCE_ANSI(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

std::string SOURCE_TABLABEL(int32_t i) {
    if (i < 0 || i > SRCMAX) return {};
    std::string name = NAME_EXTRACT(SOURCE[static_cast<size_t>(i)]);
    // Only A to Z are lowered, so bytes outside ASCII keep their value in any code page.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    switch (SRCCOMP[static_cast<size_t>(i)]) {
        case 1:
            return name + " (CS)";
        case 2:
            return name + " (CD)";
        default:
            return name + " (AS)";
    }
}

std::string SOURCE_NOTFOUND_TEXT(const std::string& path) { return "File : " + path + " not found"; }

std::string SOURCE_TOOLARGE_TEXT(const std::string& path, int64_t size) {
    return "File : " + path + " too large (" + std::to_string(size) + ">" + std::to_string(SOURCEMAXSIZE) +
           ") not loaded";
}

std::string SOURCE_NEWER_TEXT(const std::string& path, const std::string& exe) {
    return "WARNING Date of " + path + "\n" + "\r" + " is > date of exe " + exe;
}

void MAIN_LINE_FIX() {
    int32_t main = 0;
    for (int32_t p = 1; p <= std::min(PROCNB, PROCMAX) && !main; ++p)
        if (PROC[static_cast<size_t>(p)].NM == "main") main = p;
    if (!main) return;
    const uint32_t start = PROC[static_cast<size_t>(main)].DB;
    for (int32_t j = 1; j <= std::min(LINENB, LINEMAX); ++j) {
        // Entries at the start address itself are passed over: with start 4096 and entries at 4096
        // and 4099, the second is taken. The first match in table order wins, not the lowest
        // address.
        if (RLINE[static_cast<size_t>(j)].AD <= start) continue;
        PROC[static_cast<size_t>(main)].NU = RLINE[static_cast<size_t>(j)].NU;
        RLINEOLD = j;
        return;
    }
}

TCOMPINFOBOX COMPINFO_BOX(const std::string& info) {
    if (info.empty())
        return {
            "No information about compilation or no progam loaded",
            "Just add this line anywhere\rconst SEXTANT_COMPIL_INFO As "
            "String=\"$$__COMPILINFO__$$\"+__FB_VERSION__+\"/\"+__FB_BUILD_DATE__+\"/\"+__FB_BACKEND__+\"/\"+"
            "__DATE__+\" \"+__TIME__)"};
    // The marker, then version / build date / back end / compile date and time; a part that is
    // missing from a damaged text is shown empty.
    constexpr size_t MARKERLEN = 18;
    const std::string rest = info.size() > MARKERLEN ? info.substr(MARKERLEN) : std::string();
    std::string parts[4];
    size_t from = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t slash = rest.find('/', from);
        if (slash == std::string::npos) {
            parts[k] = rest.substr(std::min(from, rest.size()));
            // Moving to the end leaves the later parts empty: "1.10/x" gives version "1.10", build
            // date "x" and nothing for the other two.
            from = rest.size();
            break;
        }
        parts[k] = rest.substr(from, slash - from);
        from = slash + 1;
    }
    parts[3] = rest.substr(std::min(from, rest.size()), 19);
    return {"Compilation Information", "version number of the compiler : " + parts[0] + "\r" +
                                           "build date : " + parts[1] + "\r" + "backend : " + parts[2] +
                                           "\r" + "debuggee compilation date : " + parts[3]};
}

}  // namespace sextant
