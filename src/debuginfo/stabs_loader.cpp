// DEBUG_EXTRACT: one mapped image's headers and section table, its .stab and .stabstr read in
// one call each, the record loop, the arming of the lines and the follow-up steps.
// Debug thread, while the debuggee is stopped in its create-process or load-DLL event.
#include "debuginfo/stabs_loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/debuggee_memory.h"
#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/dwarf_loader.h"
#include "debuginfo/load_follow_up.h"
#include "debuginfo/source_files.h"
#include "debuginfo/stabs_bulk.h"
#include "debuginfo/stabs_records.h"
#include "debuginfo/tables.h"

namespace sextant {

namespace {

// Larger sections are not believed whole: a corrupted size must not make one read of gigabytes.
constexpr uint32_t SECTION_CAP = 64u << 20;
// The PE format allows 65535 sections; real images have a few dozen.
constexpr uint32_t SECTIONS_CAP = 1024;
constexpr size_t RECUP_SIZE = 60000;

uint32_t u16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// What the headers and the section table say about one image.
struct ImageLayout {
    uint32_t BASEIMG = 0;
    uint32_t BASESTAB = 0, STABSIZE = 0;
    uint32_t BASESTABS = 0, SIZESTABS = 0;
    bool has_stab = false;        // a section named ".stab"
    bool has_long_names = false;  // a section whose name starts with "/" (DWARF's)
    std::vector<CodeBytes::Region> sections;
    std::vector<CodeBytes::Region> long_named;
};

// Header reads are not checked: what cannot be read counts as zero.
std::vector<uint8_t> read_zeroed(DebuggeeMemory& memory, uint32_t address, uint32_t size) {
    std::vector<uint8_t> bytes;
    uint32_t error = 0;
    STABS_READ_PREFIX(memory, address, size, bytes, error);
    return bytes;
}

ImageLayout read_layout(DebuggeeMemory& memory, uint32_t EXEBASE, int32_t DLLFLAG) {
    ImageLayout l;
    const uint32_t e_lfanew = u32(read_zeroed(memory, EXEBASE + 0x3C, 4).data());
    const uint32_t pe = EXEBASE + e_lfanew;
    const std::vector<uint8_t> h = read_zeroed(memory, pe, 0x38);
    const uint32_t nsections = std::min(u16(&h[6]), SECTIONS_CAP);
    l.BASEIMG = u32(&h[0x34]);
    // The table follows the optional header, whose size the file header gives (224 bytes in
    // every PE32 image the linkers write).
    const uint32_t table = pe + 24 + u16(&h[20]);
    const std::vector<uint8_t> t = read_zeroed(memory, table, 40 * nsections);
    for (uint32_t k = 0; k < nsections; ++k) {
        const uint8_t* s = &t[40 * k];
        char raw[9] = {};
        std::memcpy(raw, s, 8);
        const std::string name(raw);
        const uint32_t vsize = u32(s + 8), va = u32(s + 12), rawsize = u32(s + 16);
        const uint32_t size = vsize ? vsize : rawsize;
        if (name == ".stab") {
            l.has_stab = true;
            l.BASESTAB = va;
            l.STABSIZE = size;
        } else if (name == ".stabstr") {
            l.BASESTABS = va;
            l.SIZESTABS = size;
        } else if (name == ".data") {
            if (DLLFLAG == 0) COMPINFO_LOAD(EXEBASE + va, vsize);
        } else if (!name.empty() && name[0] == '/') {
            l.has_long_names = true;
            if (size) l.long_named.push_back({EXEBASE + va, std::min(size, SECTION_CAP)});
        }
        if (size) l.sections.push_back({EXEBASE + va, std::min(size, SECTION_CAP)});
    }
    return l;
}

// Whether the image's long-named sections hold the name of a BASIC source (".bas" ending a
// string, in any case): the DWARF records of a program the compiler's C back end made name its
// .bas files, while the C runtime linked into every program brings DWARF of its own C files.
bool dwarf_names_basic_source(DebuggeeMemory& memory, const ImageLayout& l) {
    static const char ending[] = ".bas";
    for (const CodeBytes::Region& r : l.long_named) {
        const std::vector<uint8_t> bytes = read_zeroed(memory, r.begin, r.size);
        for (size_t k = 0; k + 4 < bytes.size(); ++k) {
            if (bytes[k] != '.' || bytes[k + 4] != 0) continue;
            bool same = true;
            for (size_t c = 1; c < 4 && same; ++c) same = (bytes[k + c] | 0x20) == ending[c];
            if (same) return true;
        }
    }
    return false;
}

void final_steps(int32_t N) {
    UDTBEG = UDTMAX + 1;
    CUDTBEG = CUDTNB + 1;
    LOCBEG = VRBLOC + 1;
    VRBBEG = VRBGBL + 1;
    PRCBEG = PROCNB + 1;
    LoadFollowUp& follow_up = LOAD_FOLLOW_UP();
    follow_up.globals_load(0);
    // The condition of the restore (no procedure instance running yet, the restore flag, a saved
    // watch) is the watches' own.
    follow_up.watches_restore();
    VIEW().status_text(0, "Loading sources");
    VIEW().load_sources(N);
    VIEW().but_enable();
    VIEW().menu_enable();
    follow_up.brk_apply();
}

enum class Outcome : uint8_t { DONE, FAILED };

// The record loop over the bulk copies; the breakpoint bytes go to `code`.
Outcome read_records(StabsReading& r, const ImageLayout& l, DebuggeeMemory& memory, CodeBytes& code) {
    std::vector<uint8_t> stab, strings;
    uint32_t stab_error = 0, strings_error = 0;
    const uint32_t stab_size = std::min(l.STABSIZE, SECTION_CAP);
    const uint32_t strings_size = std::min(l.SIZESTABS, SECTION_CAP);
    const size_t stab_ok = STABS_READ_PREFIX(memory, r.EXEBASE + l.BASESTAB, stab_size, stab, stab_error);
    const size_t strings_ok = strings_size ? STABS_READ_PREFIX(memory, r.EXEBASE + l.BASESTABS, strings_size,
                                                               strings, strings_error)
                                           : 0;
    r.CODE = &code;
    std::string RECUP;
    // The first record is the section's header. The records end at a record of type 0 or at the
    // end of the section.
    for (size_t at = 12; at + 12 <= stab_size; at += 12) {
        if (at + 12 > stab_ok) {
            UI_MESSAGE("Loading stabs", "ERROR When reading memory");
            return Outcome::FAILED;
        }
        const uint8_t* p = &stab[at];
        const UDTSTAB rec{u32(p), static_cast<uint16_t>(u16(p + 4)), static_cast<uint16_t>(u16(p + 6)),
                          u32(p + 8)};
        if (rec.CODE == 0) break;
        StabStep step;
        if (rec.STABS != 0) {
            if (rec.STABS >= strings_size) continue;  // a string outside .stabstr: the record is skipped
            const size_t length = std::min<size_t>(strings_size - rec.STABS, RECUP_SIZE);
            // The string may end before the part that could not be read.
            const size_t readable = rec.STABS < strings_ok ? std::min(length, strings_ok - rec.STABS) : 0;
            const uint8_t* s = &strings[rec.STABS];
            // The strings are short: a plain search costs less than a library call per record.
            const uint8_t* end = std::find(s, s + readable, 0);
            if (end == s + readable) end = nullptr;
            if (!end && readable < length) {
                UI_MESSAGE("Loading stabs", "ERROR When reading memory : " + std::to_string(strings_error) +
                                                "\n" + "Exit loading");
                return Outcome::FAILED;
            }
            RECUP.assign(reinterpret_cast<const char*>(s), end ? static_cast<size_t>(end - s) : length);
            step = STABS_WITH_STRING(r, rec, RECUP);
        } else {
            step = STABS_WITHOUT_STRING(r, rec);
        }
        if (step != StabStep::NEXT) break;
    }
    return Outcome::DONE;
}

}  // namespace

void DEBUG_EXTRACT(uint32_t EXEBASE, const std::string& NFILE, int32_t DLLFLAG) {
    StabsReading r;
    r.EXEBASE = EXEBASE;
    r.DLLFLAG = DLLFLAG;
    r.FIRSTPROC = PROCNB + 1;
    VRBGBLPREV = VRBGBL;
    LINENBPREV = LINENB;
    const int32_t N = SOURCENB + 1;
    VIEW().status_text(0, "Loading debug data");
    DebuggeeMemory* memory = DBGMEM();
    if (!memory) return;

    const ImageLayout l = read_layout(*memory, EXEBASE, DLLFLAG);
    r.BASEIMG = l.BASEIMG;
    GENGCC = l.has_stab ? 0 : 1;
    // The whole table is read first: images linked with the C runtime have long-named sections
    // (.eh_frame) before their .stab, and only an image without stabs is one for DWARF.
    int32_t FLAGDWARF = -1;
    std::string dwarf_missing;
    // objdump runs only on an image whose DWARF names a BASIC source: the system's libraries and
    // the C runtime's DWARF have none, and reading their listings would hold the debuggee long.
    const bool basic_dwarf = !l.has_stab && l.has_long_names && dwarf_names_basic_source(*memory, l);
    if (basic_dwarf) {
        if (UDTMAX < TYPE_LASTPREDEF) UDTMAX = TYPE_LASTPREDEF;
        CodeBytes code(*memory, l.sections);
        FLAGDWARF = DW_EXTRACT(NFILE, EXEBASE - l.BASEIMG, DLLFLAG, code, &dwarf_missing);
        code.flush();
    }

    if (l.BASESTAB == 0 || l.BASESTABS == 0) {
        if (FLAGDWARF == 1) {
            final_steps(N);
            return;
        }
        if (DLLFLAG != 0) return;
        if (basic_dwarf)
            UI_MESSAGE("NO information for Debugging", dwarf_missing, SX_MB_TOPMOST);
        else
            UI_MESSAGE("NO information for Debugging",
                       "Compile again with option -g\nAnd in case of GCC 4 add also '-Wc -gstabs+' or '-Wc "
                       "-gdwarf-2'",
                       SX_MB_TOPMOST);
        return;
    }

    CodeBytes code(*memory, l.sections);
    const Outcome outcome = read_records(r, l, *memory, code);
    // The debuggee is still stopped: the breakpoint bytes go in before anything else looks.
    code.flush();
    if (outcome == Outcome::FAILED) return;
    final_steps(N);
}

}  // namespace sextant
