// The breakpoint bytes of the lines, one at a time at traps and in bulk when many lines change
// at once (fast run, halt, release, a library loaded again). Each memory call is a round trip
// into the debuggee whatever its size, so neighbouring lines share one read and one write.
// Debug thread and window thread.
#include <algorithm>
#include <vector>

#include "core/debuggee_memory.h"
#include "debuginfo/tables.h"
#include "engine/line_dispatch.h"

namespace sextant {

namespace {

// Lines at most this far apart share a read and a write; a span never exceeds SPAN_MAX bytes.
constexpr uint32_t GAP_MAX = 4096;
constexpr uint32_t SPAN_MAX = 256 * 1024;

int32_t LastLine() { return std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1); }

void WriteByte(uint32_t address, uint8_t value) {
    if (DebuggeeMemory* memory = DBGMEM()) memory->write_code(address, &value, 1);
}

struct LineByte {
    uint32_t address;
    int32_t line;
};

// Writes `what` at the lines of one span [first.address, last.address]: one read, the line
// bytes patched into the copy, one write; line by line when the span cannot be read.
void WriteSpan(LineBytes what, bool refresh_saved, const std::function<bool(int32_t)>& arm_if,
               const LineByte* begin, const LineByte* end, DebuggeeMemory& memory) {
    auto value = [&](int32_t i) -> uint8_t {
        bool arm = what == LineBytes::ARM && (!arm_if || arm_if(i));
        return arm ? BREAKBYTE : RLINE[i].SV;
    };
    uint32_t base = begin->address;
    size_t size = static_cast<size_t>((end - 1)->address - base) + 1;
    std::vector<uint8_t> copy(size);
    bool single = end - begin == 1;
    if (single && !refresh_saved) {
        WriteByte(base, value(begin->line));
        return;
    }
    if (!memory.read(base, copy.data(), size)) {
        for (const LineByte* b = begin; b != end; ++b) {
            if (refresh_saved) {
                uint8_t code = 0;
                if (memory.read(b->address, &code, 1)) RLINE[b->line].SV = code;
            }
            WriteByte(b->address, value(b->line));
        }
        return;
    }
    for (const LineByte* b = begin; b != end; ++b) {
        uint8_t& at = copy[b->address - base];
        if (refresh_saved) RLINE[b->line].SV = at;
        at = value(b->line);
    }
    memory.write_code(base, copy.data(), size);
}

// The lines selected, by address; a line recorded twice at one address counts once (the later).
std::vector<LineByte> Selected(int32_t first, int32_t last, const std::function<bool(int32_t)>& which) {
    std::vector<LineByte> lines;
    first = std::max(first, 1);
    last = std::min(last, LastLine());
    for (int32_t i = first; i <= last; ++i)
        if (RLINE[i].AD != 0 && (!which || which(i))) lines.push_back({RLINE[i].AD, i});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineByte& a, const LineByte& b) { return a.address < b.address; });
    std::vector<LineByte> unique;
    for (const LineByte& b : lines) {
        if (!unique.empty() && unique.back().address == b.address)
            unique.back() = b;
        else
            unique.push_back(b);
    }
    return unique;
}

void WriteAll(LineBytes what, bool refresh_saved, const std::function<bool(int32_t)>& arm_if,
              const std::vector<LineByte>& lines) {
    DebuggeeMemory* memory = DBGMEM();
    if (!memory || lines.empty()) return;
    size_t start = 0;
    for (size_t k = 1; k <= lines.size(); ++k) {
        bool ends = k == lines.size() || lines[k].address - lines[k - 1].address > GAP_MAX ||
                    lines[k].address - lines[start].address >= SPAN_MAX;
        if (!ends) continue;
        WriteSpan(what, refresh_saved, arm_if, lines.data() + start, lines.data() + k, *memory);
        start = k;
    }
}

bool LibraryUnloadedAt(int32_t i) {
    for (int32_t k = 1; k <= std::min(DLLNB, DLLMAX); ++k)
        if (i >= DLLDATA[k].LNB && i <= DLLDATA[k].LNN) return DLLDATA[k].HDL == 0;
    return false;
}

bool ProcArmable(int32_t i) {
    uint16_t p = RLINE[i].PX;
    if (p < 1 || p > PROCNB || p >= PROC.size()) return true;
    return PROC[p].ST != 2 && PROC[p].NU != -1;
}

}  // namespace

bool LINE_ARMABLE(int32_t i) {
    if (i < 1 || i > LastLine()) return false;
    return ProcArmable(i) && !LibraryUnloadedAt(i);
}

void LINE_ARM(int32_t i) {
    if (i >= 1 && i <= LastLine()) WriteByte(RLINE[i].AD, BREAKBYTE);
}

void LINE_RESTORE(int32_t i) {
    if (i >= 1 && i <= LastLine()) WriteByte(RLINE[i].AD, RLINE[i].SV);
}

void LINES_WRITE(LineBytes what, int32_t first, int32_t last, const std::function<bool(int32_t)>& which) {
    WriteAll(what, false, nullptr, Selected(first, last, which));
}

void LINES_ARM_ALL() { LINES_WRITE(LineBytes::ARM, 1, LINENB, LINE_ARMABLE); }

void LINES_RESTORE_ALL() {
    // An unloaded library's addresses may belong to another module by now.
    LINES_WRITE(LineBytes::RESTORE, 1, LINENB, [](int32_t i) { return !LibraryUnloadedAt(i); });
}

void LINES_REARM(int32_t first, int32_t last) {
    WriteAll(LineBytes::ARM, true, ProcArmable, Selected(first, last, nullptr));
}

}  // namespace sextant
