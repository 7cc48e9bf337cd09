// Line addresses and the disassembly listing of a line or a procedure. Portable; window thread.
#include "sourceview/disassembly.h"

#include <cstdio>

#include "debuginfo/tables.h"

namespace sextant {

namespace {

constexpr int HEADER_LINES = 6;  // objdump's: file format, section, the procedure's label...

std::string left_trimmed(std::string s) {
    const size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a);
}

}  // namespace

int32_t LINE_AT(int32_t L, int32_t source) {
    // With the gcc back end a procedure's heading entry carries the number of its first
    // statement, which has code of its own further on: that entry is the line's.
    int32_t first = 0;
    for (int32_t i = 1; i <= LINENB; ++i) {
        if (RLINE[i].NU != L + 1 || RLINE[i].SX != source) continue;
        if (!PROC_HEADING(RLINE[i].AD)) return i;
        if (!first) first = i;
    }
    return first;
}

bool PROC_HEADING(uint32_t address) {
    for (int32_t p = 1; p <= PROCNB; ++p)
        if (PROC[p].DB == address) return true;
    return false;
}

std::string LINE_ADR_TEXT(uint32_t address) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", address);
    return "Adr = " + std::to_string(address) + " / &h " + hex;
}

TDISASM DISASM_LINE(int32_t i, const std::string& source_text) {
    TDISASM d;
    const TLINE& l = RLINE[i];
    const TPROC& p = PROC[l.PX];
    d.START = l.AD;
    // The last line of a procedure ends with it, not at the next procedure's first line.
    d.STOP = i < LINENB && RLINE[i + 1].AD <= p.FN ? RLINE[i + 1].AD : p.ED;
    if (d.STOP <= d.START) d.STOP = p.ED;
    d.TEXT = left_trimmed(source_text) + "\r\n\r\n";
    return d;
}

TDISASM DISASM_PROC(int32_t p) {
    TDISASM d;
    d.START = PROC[p].DB;
    d.STOP = PROC[p].ED;
    int32_t first = 0;
    for (int32_t i = 1; i <= LINENB; ++i)
        if (RLINE[i].AD == PROC[p].DB) first = i;
    // The gcc back end's heading entry carries a statement's number: its code is the heading's.
    if (first && SRCCOMP[RLINE[first].SX] != 0 && first < LINENB) ++first;
    d.NEXTLINE = first;
    d.TEXT = "PROC : " + PROC[p].NM + "\r\n";
    return d;
}

std::string DISASM_OPTIONS(const TDISASM& d) {
    return "-d --start-address=" + std::to_string(d.START) + " --stop-address=" + std::to_string(d.STOP) +
           " --no-show-raw-insn";
}

void DisasmListing::line(std::string_view text) {
    if (++seen_ <= HEADER_LINES || text.empty()) return;
    const std::string s = left_trimmed(std::string(text));
    const size_t colon = s.find(':');
    uint32_t address = 0;
    bool is_address = colon != std::string::npos && colon > 0 && colon <= 8;
    for (size_t k = 0; is_address && k < colon; ++k) {
        const char c = s[k];
        const int v = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (v < 0) is_address = false;
        address = address * 16 + static_cast<uint32_t>(v < 0 ? 0 : v);
    }
    if (is_address && d_.NEXTLINE > 0 && d_.NEXTLINE <= LINENB && RLINE[d_.NEXTLINE].AD == address) {
        const TLINE& l = RLINE[d_.NEXTLINE];
        if (shown_) shown_(l.NU);
        d_.TEXT += "\r\n" + left_trimmed(line_text_ ? line_text_(l.NU, l.SX) : std::string()) + "\r\n";
        d_.NEXTLINE = d_.NEXTLINE < LINENB ? d_.NEXTLINE + 1 : 0;
    }
    d_.TEXT.append(text);
    d_.TEXT += "\r\n";
}

}  // namespace sextant
