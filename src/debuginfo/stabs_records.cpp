// The handlers of the stab records: module pairs and included sources, procedures, lines with
// their breakpoint bytes, block and procedure ends. Debug thread, while the debuggee is stopped.
#include "debuginfo/stabs_records.h"

#include <algorithm>

#include "core/messages.h"
#include "debuginfo/gcc_translate.h"
#include "debuginfo/proc_names.h"
#include "debuginfo/source_files.h"
#include "debuginfo/stab_text.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_strings.h"

namespace sextant {

namespace {

// Record types (n_type; n_other is 0 in every record handled). The include start (0x82) has
// nothing to do: with a string it is ignored, without one it ends the records like any other.
constexpr uint16_t N_GSYM = 0x20, N_FUN = 0x24, N_STSYM = 0x26, N_LCSYM = 0x28, N_MAIN = 0x2A, N_BNSYM = 0x2E,
                   N_OPT = 0x3C, N_SLINE = 0x44, N_ENSYM = 0x4E, N_SO = 0x64, N_LSYM = 0x80, N_SOL = 0x84,
                   N_PSYM = 0xA0, N_EINCL = 0xA2, N_LBRAC = 0xC0, N_RBRAC = 0xE0;

constexpr uint8_t NOP = 0x90;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A path that names its folder from a root: with a drive ("D:\..."), or from the root of the
// current drive, as gcc writes its build folder ("/work/prog/").
bool absolute_path(const std::string& s) {
    return s.find(':') != std::string::npos || (!s.empty() && (s[0] == '/' || s[0] == '\\'));
}

// The folder part of a path, with its last separator.
std::string folder_of(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool source_add(const std::string& path) {
    if (SOURCENB >= SRCMAX) {
        STABS_TABLE_FULL("Source files", SRCMAX + 1);
        return false;
    }
    SOURCE[++SOURCENB] = path;
    return true;
}

void disarm(StabsReading& r, int32_t line) { r.CODE->set(RLINE[line].AD, RLINE[line].SV); }

// gcc's stabs define void as a type equal to itself, "(0,18)=(0,18)" in the built-in block of
// older versions, inline at its first use in newer ones ("SUB1:F(0,3)=(0,3)").
void note_gcc_void(StabsReading& r, const std::string& s) {
    for (size_t p = s.find(")=("); p != std::string::npos; p = s.find(")=(", p + 1)) {
        const size_t open = s.rfind('(', p);
        const size_t close = s.find(')', p + 2);
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string left = s.substr(open, p + 1 - open);
        if (left == s.substr(p + 2, close - p - 1) && left.find(',') != std::string::npos)
            r.GCCVOID.insert(left);
    }
}

// Whether the result reference right after "NAME:F" is gcc's void.
bool gcc_void_result(const StabsReading& r, const std::string& s) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 2 >= s.size() || s[colon + 2] != '(') return false;
    const size_t close = s.find(')', colon + 2);
    return close != std::string::npos && r.GCCVOID.count(s.substr(colon + 2, close - colon - 1)) > 0;
}

StabStep procedure_start(StabsReading& r, const UDTSTAB& rec, std::string& RECUP) {
    r.PROCNODLL = 0;
    std::string PROCNMT = CUTUP_PROC(RECUP);
    const bool is_main = PROCNMT == "main";
    if (is_main) r.FLAGSTABD = -1;
    // Unnamed, a second main (a DLL's or another module's), or one of the compiler's helpers.
    if (PROCNMT.empty() || (is_main && FLAGMAIN != -1) || stabtext::has(PROCNMT, ".LT"))
        return StabStep::NEXT;
    // PROC[PROCNB + 1].VR closes the range of the newest procedure's variables.
    if (PROCNB + 1 >= PROCMAX) {
        STABS_TABLE_FULL("Procedures", PROCMAX - 1);
        return StabStep::FULL;
    }
    if (is_main) FLAGMAIN = 0;
    r.PROCNODLL = -1;
    r.PROC2 = r.EXEBASE + rec.AD - r.BASEIMG;
    const uint32_t first_variable = PROC[PROCNB + 1].VR;
    ++PROCNB;
    TPROC& p = PROC[PROCNB];
    p = TPROC{};
    p.VR = first_variable;
    p.DB = p.FN = p.ED = r.PROC2;  // until its end record says more
    p.SR = static_cast<uint16_t>(r.SOURCEIX);
    const size_t at = stabtext::find_char(PROCNMT, '@');
    if (at != std::string::npos) PROCNMT.erase(at);
    p.NM = PROCNMT;
    const bool gcc_sub = GENGCC == 1 && gcc_void_result(r, RECUP);
    if (GENGCC == 1) TRANSLATE_GCC(RECUP);
    // The result type: after the "F" or "f" that follows the first ":".
    const size_t colon = stabtext::find_char(RECUP, ':');
    const size_t from = colon == std::string::npos ? 1 : colon + 2;
    std::string result = from < RECUP.size() ? RECUP.substr(from, 99) : std::string();
    CUTUP_RETVAL(PROCNB, result);
    if (gcc_sub) {
        // A sub, whatever number gcc gave its void type.
        p.RV = TYPE_VOID;
        p.PT = 0;
    }
    p.ST = 1;
    p.NU = rec.NLINE;
    r.LASTLINE = 0;
    GCC_LINES_START(r);
    PROC[PROCNB + 1].VR = p.VR;
    p.RVADR = 0;
    return StabStep::NEXT;
}

// The first record of a pair names the module's folder (or the module itself when its path was
// given whole), the second the file.
StabStep module_start(StabsReading& r, const std::string& RECUP) {
    if (r.FLAG == 0) {
        if (!absolute_path(RECUP)) return StabStep::NEXT;
        r.FLAG = 1;
        const std::string name = lower(SOURCE_NAME_TEXT(RECUP));
        const int32_t found = name.find('.') != std::string::npos ? CHECK_SOURCE(name) : -1;
        if (found < 0) {
            if (!source_add(name)) return StabStep::FULL;
            r.SOURCEIX = r.SOURCEIXS = r.PAIRSLOT = SOURCENB;
        } else {
            r.SOURCEIX = r.SOURCEIXS = found;
            r.PAIRSLOT = -1;
        }
        // The module's own entry (the newest one when it was just added).
        DBGMASTER = r.SOURCEIXS;
        GENGCC = 0;
        r.PROCNODLL = -1;
        SRCCOMP[r.SOURCEIXS] = 0;
        r.GCCVOID.clear();
        return StabStep::NEXT;
    }
    r.FLAG = 0;
    std::string name = SOURCE_NAME_TEXT(RECUP);
    const bool gcc_unit = ends_with(name, ".c");  // the gcc back end's intermediate file
    if (gcc_unit) name.replace(name.size() - 2, 2, ".bas");
    if (!absolute_path(name)) name = SOURCE[r.SOURCEIXS] + name;
    int32_t found = CHECK_SOURCE(name);
    int32_t main_file = found;
    if (r.PAIRSLOT >= 0 && r.PAIRSLOT == SOURCENB) {
        // The folder entry just made is still the newest: it becomes the file, or is given back.
        if (found < 0) {
            SOURCE[SOURCENB] = name;
            main_file = SOURCENB;
        } else {
            r.SOURCEIX = r.SOURCEIXS = found;
            --SOURCENB;
            DBGMASTER = found;  // not the entry given back
        }
    } else {
        // The first record named an existing entry, or sources were added since: never rewrite
        // or give back an entry that is not this module's folder.
        if (found < 0) found = CHECK_SOURCE(lower(name));
        if (found < 0) {
            if (!source_add(name)) return StabStep::FULL;
            found = SOURCENB;
            SRCCOMP[SOURCENB] = 0;
            DBGMASTER = SOURCENB;
        }
        r.SOURCEIX = r.SOURCEIXS = main_file = found;
    }
    if (gcc_unit) DBGMAIN = main_file;
    r.PAIRSLOT = -1;
    return StabStep::NEXT;
}

StabStep included_source(StabsReading& r, const std::string& RECUP) {
    std::string name = SOURCE_NAME_TEXT(RECUP);
    if (!absolute_path(name) && SOURCENB >= 0) name = folder_of(SOURCE[0]) + name;
    name = lower(name);
    const int32_t found = CHECK_SOURCE(name);
    if (found < 0) {
        if (!source_add(name)) return StabStep::FULL;
        r.SOURCEIX = SOURCENB;
        SRCCOMP[SOURCENB] = GENGCC;
    } else {
        r.SOURCEIX = found;
    }
    r.LASTLINE = 0;
    if (GENGCC == 1) GCC_FILE_SWITCH(r);
    if (GENGCC == 1 && PROCNB >= r.FIRSTPROC) PROC[PROCNB].SR = static_cast<uint16_t>(r.SOURCEIX);
    return StabStep::NEXT;
}

// Which records get an entry: with the assembler back end, only numbers above every one seen in
// the procedure; with gcc's, see GCC_LINE_WANTED.
bool line_wanted(StabsReading& r, const UDTSTAB& rec) {
    if (!r.PROCNODLL || !r.FLAGSTABD || rec.NLINE == 0) return false;
    if (GENGCC != 1) return rec.NLINE > r.LASTLINE && PROCNB >= r.FIRSTPROC;
    return PROCNB >= r.FIRSTPROC && GCC_LINE_WANTED(r, rec);  // not before this image's first procedure
}

StabStep line(StabsReading& r, const UDTSTAB& rec) {
    if (!line_wanted(r, rec)) return StabStep::NEXT;
    const uint32_t address = r.PROC2 + rec.AD;
    uint8_t byte = 0;
    if (!r.CODE->original(address, byte)) return StabStep::NEXT;  // no code to arm there
    // Two records at one address: the later line number takes the entry over.
    const bool reuse = LINENB > LINENBPREV && RLINE[LINENB].AD == address;
    if (reuse) disarm(r, LINENB);
    // The assembler back end's NOPs carry no line of their own. gcc at -O0 puts one at each C
    // label, where the BASIC line often has no other code (End Sub, loop ends): those are kept.
    if (byte == NOP && GENGCC == 0) {
        if (reuse) --LINENB;
        return StabStep::NEXT;
    }
    if (!reuse) {
        if (LINENB >= LINEMAX) {
            STABS_TABLE_FULL("Lines", LINEMAX);
            return StabStep::FULL;
        }
        ++LINENB;
    }
    TLINE& l = RLINE[LINENB];
    l = TLINE{};
    l.AD = address;
    l.SV = byte;
    l.NU = rec.NLINE;
    l.PX = static_cast<uint16_t>(PROCNB);
    l.SX = static_cast<uint16_t>(r.SOURCEIX);
    r.CODE->set(address, static_cast<uint8_t>(BREAKCPU));
    if (rec.AD != 0) r.LASTLINE = rec.NLINE;
    if (GENGCC == 1) GCC_LINE_TAKEN(r, rec);
    return StabStep::NEXT;
}

// gcc back end: the last line entry stands on the closing brace, one line after the BASIC end.
void gcc_procedure_end(StabsReading& r, TPROC& p) {
    if (p.RV == TYPE_VOID) {
        RLINE[LINENB].NU -= 1;
        p.FN = RLINE[LINENB].AD;
        return;
    }
    // A function: the entry before the brace takes the brace's address. With no entry of its own
    // before it, the function keeps its only line.
    const bool before_is_own = LINENB - 1 > LINENBPREV && RLINE[LINENB - 1].PX == PROCNB;
    if (p.NM == "main") {
        // Nothing can map a breakpoint there to a line any more: the byte is put back.
        disarm(r, LINENB);
        --LINENB;
        return;
    }
    if (!before_is_own) return;
    --LINENB;
    disarm(r, LINENB);
    RLINE[LINENB].AD = RLINE[LINENB + 1].AD;
    RLINE[LINENB].SV = RLINE[LINENB + 1].SV;
    p.FN = RLINE[LINENB].AD;
}

StabStep procedure_end(StabsReading& r, const UDTSTAB& rec) {
    if (!r.PROCNODLL || PROCNB < r.FIRSTPROC) return StabStep::NEXT;
    const uint32_t end = r.PROC2 + rec.AD;
    if (GENGCC == 1) r.PROC1 = end;
    TPROC& p = PROC[PROCNB];
    p.ED = end;
    p.FN = r.PROC1;
    p.DB = r.PROC2;
    if (r.PROC1 > PROCFN) PROCFN = r.PROC1 + 1;
    const bool own_last = LINENB > LINENBPREV && RLINE[LINENB].PX == PROCNB;
    if (own_last && p.NU == RLINE[LINENB].NU) {
        // Generated by the compiler (constructors and the like): its lines stay known, unarmed.
        p.NU = -1;
        for (int32_t i = LINENBPREV + 1; i <= LINENB; ++i)
            if (RLINE[i].AD >= p.DB && RLINE[i].AD <= p.FN) disarm(r, i);
    } else if (GENGCC != 0 && own_last) {
        GCC_LANDING_PADS(r);
        gcc_procedure_end(r, p);
    }
    if (p.FN - p.DB < 8 && p.NM == "{MODLEVEL}") {
        // An empty module level leaves nothing behind.
        while (LINENB > LINENBPREV && RLINE[LINENB].PX == PROCNB) {
            disarm(r, LINENB);
            --LINENB;
        }
        --PROCNB;
        r.PROCNODLL = 0;
    }
    GCC_LINES_START(r);  // its entries may be gone: nothing of it decides a later record
    return StabStep::NEXT;
}

}  // namespace

void STABS_TABLE_FULL(const std::string& what, int32_t limit) {
    UI_MESSAGE("Loading stabs", what + " : max limit reached " + std::to_string(limit) +
                                    "\nThe rest of the debug data is not loaded");
}

StabStep STABS_WITH_STRING(StabsReading& r, const UDTSTAB& rec, std::string& RECUP) {
    if (GENGCC == 1) note_gcc_void(r, RECUP);
    switch (rec.CODE) {
        case N_FUN:
            return procedure_start(r, rec, RECUP);
        case N_GSYM:
        case N_STSYM:
        case N_LCSYM:
        case N_LSYM:
        case N_PSYM:
            CUTUP_1(RECUP, rec.AD, static_cast<int32_t>(r.delta()));
            return StabStep::NEXT;
        case N_OPT:
            if (RECUP == "gcc2_compiled.") {
                GENGCC = 1;
                if (SOURCENB >= 0) SRCCOMP[SOURCENB] = 1;
            }
            return StabStep::NEXT;
        case N_SO:
            return module_start(r, RECUP);
        case N_SOL:
            return included_source(r, RECUP);
        case N_MAIN:
            r.FLAGSTABD = 0;
            DBGMAIN = DBGMASTER;
            return StabStep::NEXT;
        default:  // include start and end, lines, blocks, function markers, unknown types
            return StabStep::NEXT;
    }
}

StabStep STABS_WITHOUT_STRING(StabsReading& r, const UDTSTAB& rec) {
    switch (rec.CODE) {
        case N_FUN:
            return procedure_end(r, rec);
        case N_SLINE:
            return line(r, rec);
        case N_RBRAC:
            if (r.PROCNODLL) r.PROC1 = r.PROC2 + rec.AD;
            return StabStep::NEXT;
        case N_EINCL:
            r.SOURCEIX = r.SOURCEIXS;
            return StabStep::NEXT;
        case N_SO:
            r.FLAG = 0;
            r.PAIRSLOT = -1;
            r.GCCVOID.clear();
            TYPE_MODULE_END();
            return StabStep::NEXT;
        case N_LBRAC:
        case N_BNSYM:
        case N_ENSYM:
            return StabStep::NEXT;
        default:  // symbols, options, included sources, include starts, main marks without a string
            return StabStep::STOP;
    }
}

}  // namespace sextant
