// The texts of the list window (see help_texts.h). Window thread.
#include "ui/help_texts.h"

#include <cstdio>

#include "debuginfo/tables.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "ui/shortcut_keys.h"

namespace sextant {

namespace {

// Turns the engine's tables of threads, libraries and shortcut keys, and values passed in by the
// window, into plain text with CR LF line ends. HELP_FIT gives the columns fixed widths and Hex
// adds the hexadecimal form. The tables are read without a lock, so they must not change during a
// call. The two string readers fetch debuggee memory and return what they could read, possibly
// nothing.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

// The name of the innermost running procedure of thread `id`.
std::string Innermost(uint32_t id) {
    // Threads share this table, so the search runs down from the newest entry and stops at the
    // thread's first usable one.
    for (int32_t k = PROCRNB; k >= 1; --k) {
        const TPROCR& r = PROCR[static_cast<size_t>(k)];
        if (r.THID == id && r.IDX != 0 && r.IDX < PROC.size()) return PROC[r.IDX].NM;
    }
    return "";
}

}  // namespace

const char* const HELP_PROCESS_HEADER = "file Process name     ID  Nthread parent id\r\n";

std::string HELP_FIT(const std::string& text, size_t width) {
    // Cutting comes first, then padding: at width 5 "abc" gains two blanks and "abcdefg" becomes
    // "abcde".
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

std::string HELP_THREADS_TEXT() {
    std::string text;
    // THREADNB is the index of the last thread, not a count, so it is included.
    for (int32_t k = 0; k <= THREADNB && k < static_cast<int32_t>(THREAD.size()); ++k) {
        const TTHREAD& t = THREAD[static_cast<size_t>(k)];
        text += "ID=" + HELP_FIT(std::to_string(t.ID), 4) + "/" + HELP_FIT(Hex(t.ID), 4) +
                " HD=" + HELP_FIT(std::to_string(t.HD), 4) + "/" + HELP_FIT(Hex(t.HD), 3) + " : ";
        if (t.SV == -1) {
            text += "(not debugged, hidden)";
        } else {
            text += Innermost(t.ID);
            if (t.HD == THREADHS.load()) text += "(next execution)";
        }
        text += "\r\n";
    }
    return text;
}

std::string HELP_PROCESS_LINE(const std::string& name, uint32_t pid, uint32_t threads, uint32_t parent) {
    return HELP_FIT(name, 20) + "  " + HELP_FIT(std::to_string(pid), 5) + "  " +
           HELP_FIT(std::to_string(threads), 3) + "  " + HELP_FIT(std::to_string(parent), 5) + "  \r\n";
}

std::string HELP_DLLS_TEXT() {
    std::string text;
    for (int32_t i = 1; i <= DLLNB && i < static_cast<int32_t>(DLLDATA.size()); ++i) {
        const TDLL& d = DLLDATA[static_cast<size_t>(i)];
        text += d.FNM;
        if (d.HDL == 0) text += "  Currently not used";
        text += "\r\n";
    }
    return text;
}

std::string HELP_SHORTCUTS_TEXT(const std::function<std::string(int32_t entry)>& menu_text) {
    std::string text;
    for (int32_t i = 0; i < SHCUTNB; ++i) {
        const int32_t code = SHCUT[static_cast<size_t>(i)].SCCUR;
        // Code 0 means no key is assigned. The callback below gets the entry number, not the key
        // code.
        if (code == 0) continue;
        text += HELP_FIT(SHCUT_TXT(code, 2), 18) + "  " + menu_text(i) + "\r\n";
    }
    return text;
}

std::vector<std::string> REGS_LINES(const uint32_t (&values)[9]) {
    static const char* const names[9] = {"Edi", "Esi", "Ebx", "Edx", "Ecx", "Eax", "Ebp", "Eip", "Esp"};
    std::vector<std::string> lines;
    // A 32-bit value has at most 10 digits, so width 11 cuts none. For 4096 in the first place the
    // line begins "Edi=4096" and ends "/ 1000".
    for (int j = 0; j < 9; ++j)
        lines.push_back(std::string(names[j]) + "=" + HELP_FIT(std::to_string(values[j]), 11) + "  " + "/ " +
                        Hex(values[j]));
    return lines;
}

std::string HELP_REGS_TEXT(uint32_t id, const std::vector<std::string>& lines) {
    std::string text = "Registers of current thread " + Hex(id) + " " + "(1.07-32bit) " + "\r\n\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string HELP_STRING_READ(DebuggeeMemory& memory, uint32_t address) {
    // With 5000 readable bytes the probes at 32000, 16000 and 8000 fail and the one at 4000
    // succeeds, so 4000 bytes are read. At distance 0 nothing is read and the string is empty.
    uint32_t distance = HELP_STRINGMAX;
    uint8_t probe[4];
    while (distance > 0 && !memory.read(address + distance, probe, sizeof probe)) distance /= 2;
    std::string bytes(distance, '\0');
    if (distance > 0 && !memory.read(address, bytes.data(), distance)) return "";
    const size_t end = bytes.find('\0');
    return end == std::string::npos ? bytes : bytes.substr(0, end);
}

std::u16string HELP_WSTRING_READ(DebuggeeMemory& memory, uint32_t address) {
    std::u16string text;
    for (uint32_t k = 0; k < HELP_STRINGMAX; ++k) {
        // Set to 0 in each round, so a read that leaves it untouched ends the text just as a
        // terminator does.
        uint16_t unit = 0;
        memory.read(address + 2 * k, &unit, sizeof unit);
        if (unit == 0) break;
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

}  // namespace sextant
