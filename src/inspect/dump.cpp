// The memory dump's state, its lines and texts. Window thread, while the debuggee is stopped.
#include "inspect/dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/memory_cache.h"
#include "inspect/value_format.h"
#include "inspect/value_ranges.h"

namespace sextant {

// Keeps the state of the memory dump and turns raw bytes into its texts and back. DUMP_LINES reads
// 16 bytes per line and hands them to DUMP_LINE, which cuts them into cells and formats each by
// type plus base. LVNBCOL must be the count DUMP_COLUMNS gives for LVTYP before lines are made,
// because cell sizes and cell addresses come from it. The copy functions work from COPYBEG,
// COPYEND and COPYCOL; DUMP_CELLBYTES goes the other way, from typed text to bytes.
uint32_t DUMPADR = 0;
int32_t LVTYP = 1;
int32_t DUMPDEC = 0;
int32_t LVNBCOL = 4;
int32_t DUMPLIG = 1;
int32_t COPYBEG = DUMPNONE, COPYEND = DUMPNONE, COPYCOL = DUMPNONE;

const char* const DUMP_FORMAT_CAPTION = "Error format";
const char* const DUMP_FORMAT_TEXT =
    "Impossible to display single or double in hex\rRetry with another format";

namespace {

uint64_t Raw(const uint8_t* p, uint32_t size) {
    uint64_t value = 0;
    std::memcpy(&value, p, size);  // little-endian, as the debuggee holds it
    return value;
}

// Sign extension by flipping the sign bit and subtracting it: one byte 0xFE gives 0x7E - 0x80 =
// -2, and 0x05 gives 0x85 - 0x80 = 5. Eight bytes need only the cast.
int64_t Signed(uint64_t raw, uint32_t size) {
    if (size >= 8) return static_cast<int64_t>(raw);
    const uint64_t sign = uint64_t(1) << (8 * size - 1);
    return static_cast<int64_t>((raw ^ sign) - sign);
}

std::string Hex(uint64_t value, int digits) {
    char text[20];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// The text of one value by display type plus base; false for a sum that has no format.
bool Value(const uint8_t* p, int32_t format, std::string& out) {
    // Type and base share one number: the types stay below DUMPHEX, so 5 is a Short in decimal and
    // 55 the same Short in hex, without overlap. Single and Double have no hex case and fall to
    // the default.
    switch (format) {
        case 2:
        case 16:
        case 16 + DUMPHEX:
            out = std::to_string(Signed(Raw(p, 1), 1));
            return true;
        case 3:
            out = std::to_string(Raw(p, 1));
            return true;
        case 5:
            out = std::to_string(Signed(Raw(p, 2), 2));
            return true;
        case 6:
            out = std::to_string(Raw(p, 2));
            return true;
        case 1:
            out = std::to_string(Signed(Raw(p, 4), 4));
            return true;
        case 7:
        case 8:
            out = std::to_string(Raw(p, 4));
            return true;
        case 9:
            out = std::to_string(Signed(Raw(p, 8), 8));
            return true;
        case 10:
            out = std::to_string(Raw(p, 8));
            return true;
        case 11: {
            float f;
            std::memcpy(&f, p, 4);
            out = FLOAT_TEXT(f, 7);
            return true;
        }
        case 12: {
            double d;
            std::memcpy(&d, p, 8);
            out = FLOAT_TEXT(d, 16);
            return true;
        }
        case 2 + DUMPHEX:
        case 3 + DUMPHEX:
            out = Hex(Raw(p, 1), 2);
            return true;
        case 5 + DUMPHEX:
        case 6 + DUMPHEX:
            out = Hex(Raw(p, 2), 4);
            return true;
        case 1 + DUMPHEX:
        case 8 + DUMPHEX:
            out = Hex(Raw(p, 4), 8);
            return true;
        case 9 + DUMPHEX:
        case 10 + DUMPHEX:
            out = Hex(Raw(p, 8), 16);
            return true;
        default:
            return false;
    }
}

// Right-aligned in `width` characters (never cut).
std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The widths fit the longest decimal integer of each cell size: "-128" takes 4, "-32768" 6,
// "-2147483648" 11. A value that long touches its neighbour, as Right adds no gap.
size_t CopyWidth(int32_t count) {
    switch (count) {
        case 16:
            return 4;
        case 8:
            return 6;
        case 2:
            return 23;
        default:
            return 11;
    }
}

}  // namespace

// COUNT times the type's size must make 16, since DUMP_CELLSIZE and DUMP_CELLBYTES get the size by
// dividing 16 by it.
TDUMPCOLS DUMP_COLUMNS(int32_t lvtyp) {
    switch (lvtyp) {
        case 2:
        case 3:
        case 16:
            return {16, 40};
        case 5:
        case 6:
            return {8, 60};
        case 9:
        case 10:
            return {2, 160};
        case 11:
            return {4, 120};
        case 12:
            return {2, 180};
        default:
            return {4, 90};
    }
}

std::string DUMP_HEADING(int32_t col, int32_t count) {
    if (count <= 0) return "+00";
    // Column 3 of 4 gives 2 * 16 / 4 = 8, shown as "+08".
    const int32_t offset = (col - 1) * static_cast<int32_t>(DUMPLINEBYTES) / count;
    char text[8];
    std::snprintf(text, sizeof text, "+%02d", offset);
    return text;
}

uint32_t DUMP_CELLSIZE() { return LVNBCOL > 0 ? DUMPLINEBYTES / static_cast<uint32_t>(LVNBCOL) : 4; }

uint32_t DUMP_CELLADR(int32_t line, int32_t col) {
    return DUMPADR + DUMPLINEBYTES * static_cast<uint32_t>(line) +
           static_cast<uint32_t>(col - 1) * DUMP_CELLSIZE();
}

TDUMPLINE DUMP_LINE(uint32_t address, const uint8_t* bytes, size_t readable) {
    TDUMPLINE line;
    line.AD = address;
    const uint32_t size = DUMP_CELLSIZE();
    for (int32_t j = 0; j < LVNBCOL; ++j) {
        const uint32_t at = static_cast<uint32_t>(j) * size;
        std::string text;
        // A cell is shown only when all its bytes were read: with 10 readable bytes and 4-byte
        // cells, the third needs 12 and stays empty. Value reads by LVTYP and not by `size`, so an
        // LVNBCOL that does not match LVTYP could take it past the 16 bytes.
        if (at + size <= readable && !line.BADFORMAT && !Value(bytes + at, LVTYP + DUMPDEC, text)) {
            line.BADFORMAT = true;  // the rest of the line stays empty
            text.clear();
        }
        line.CELLS.push_back(line.BADFORMAT ? std::string() : text);
    }
    for (size_t b = 0; b < DUMPLINEBYTES; ++b) {
        if (b >= readable)
            line.ASCII += ' ';
        else
            line.ASCII += bytes[b] < 32 ? '.' : static_cast<char>(bytes[b]);
    }
    return line;
}

std::vector<TDUMPLINE> DUMP_LINES() {
    std::vector<TDUMPLINE> lines;
    for (int32_t l = 0; l < DUMPLIG; ++l) {
        const uint32_t address = DUMPADR + DUMPLINEBYTES * static_cast<uint32_t>(l);
        uint8_t bytes[DUMPLINEBYTES] = {};
        // One read per line: an unreadable byte ends that line's prefix, but the next line is
        // tried afresh.
        const size_t readable = MEMCACHE_READ_PREFIX(address, bytes, sizeof bytes);
        lines.push_back(DUMP_LINE(address, bytes, readable));
    }
    return lines;
}

std::string DUMP_COPYTEXT(const std::vector<TDUMPLINE>& lines) {
    // DUMPNONE is negative, so this covers a range never set as well as a reversed one.
    if (COPYBEG < 0 || COPYEND < COPYBEG) return "";
    if (COPYCOL != DUMPNONE) {
        if (static_cast<size_t>(COPYBEG) >= lines.size()) return "";
        const TDUMPLINE& line = lines[static_cast<size_t>(COPYBEG)];
        const size_t col = static_cast<size_t>(COPYCOL - 1);
        const std::string cell = col < line.CELLS.size() ? line.CELLS[col] : "";
        return std::to_string(DUMP_CELLADR(COPYBEG, COPYCOL)) + " = " + cell;
    }
    std::string text;
    for (int32_t l = COPYBEG; l <= COPYEND && static_cast<size_t>(l) < lines.size(); ++l) {
        const TDUMPLINE& line = lines[static_cast<size_t>(l)];
        text += Right(std::to_string(line.AD), 15) + " = ";
        for (const std::string& cell : line.CELLS) text += Right(cell, CopyWidth(LVNBCOL));
        text += "  " + line.ASCII + "\r\n";
    }
    return text;
}

uint32_t DUMP_COPYFIRST() {
    if (COPYBEG == DUMPNONE) return 0;
    if (COPYCOL != DUMPNONE) return DUMP_CELLADR(COPYBEG, COPYCOL);
    return DUMPADR + DUMPLINEBYTES * static_cast<uint32_t>(COPYBEG);
}

uint32_t DUMP_COPYLAST() {
    if (COPYEND == DUMPNONE) return 0;
    if (COPYCOL != DUMPNONE) return DUMP_CELLADR(COPYEND, COPYCOL);
    // Whole lines end at their sixteenth byte: DUMPADR 4096 and COPYEND 2 give 4096 + 32 + 15 =
    // 4143.
    return DUMPADR + DUMPLINEBYTES * static_cast<uint32_t>(COPYEND) + DUMPLINEBYTES - 1;
}

bool DUMP_CELLBYTES(int32_t lvtyp, const std::string& text, std::vector<uint8_t>& out) {
    const char* start = text.c_str();
    uint64_t raw = 0;
    const uint32_t size = DUMPLINEBYTES / static_cast<uint32_t>(DUMP_COLUMNS(lvtyp).COUNT);
    switch (lvtyp) {
        // 64-bit integers are parsed directly because a double holds every integer exactly only up
        // to 2^53; 9007199254740993 would come back one less.
        case 9:
            raw = static_cast<uint64_t>(std::strtoll(start, nullptr, 10));
            break;
        case 10:
            raw = std::strtoull(start, nullptr, 10);
            break;
        case 11: {
            const float f = static_cast<float>(VAL_NUMBER(text));
            std::memcpy(&raw, &f, 4);
            break;
        }
        case 12: {
            const double d = VAL_NUMBER(text);
            std::memcpy(&raw, &d, 8);
            break;
        }
        case 16: {
            const double value = VAL_NUMBER(text);
            if (value != 0 && value != 1) return false;
            raw = value == 1 ? 1 : 0;
            break;
        }
        default:
            // Converted whole, then cut to the cell: a Short given 70000 keeps its low 16 bits.
            raw = VAL_BITS(VAL_NUMBER(text));
            break;
    }
    out.resize(size);
    std::memcpy(out.data(), &raw, size);
    return true;
}

int32_t DUMP_TYPEOF(int32_t ty, int32_t pt, bool enumeration, bool& string_descriptor) {
    string_descriptor = false;
    // The order of the tests matters: a pointer is shown as uInteger whatever it points to, and an
    // enumeration as Integer before its type number, which may be above 17, is judged. What
    // reaches the last line is 1 to 3, 5 to 12 or 16, the display types LVTYP may hold.
    if (pt != 0) return 8;
    if (enumeration) return 1;
    if (ty == 13) {
        string_descriptor = true;
        return 2;
    }
    if (ty == 4 || ty == 14) return 2;
    if (ty > 17) return 8;
    if (ty == 15 || ty == 17 || ty <= 0) return 8;
    return ty;
}

// Type, base and columns stay as they are; an address of 0 keeps DUMP_SH and DUMP_NOTIFY idle
// until a new dump is asked for.
void DUMP_RESET() {
    DUMPADR = 0;
    COPYBEG = COPYEND = COPYCOL = DUMPNONE;
}

}  // namespace sextant
