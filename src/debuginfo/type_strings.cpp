// Readers of the symbol stabs: one variable per symbol string, its type reference (pointer levels,
// fixed-array bounds, dynamic arrays), procedure results, and the mapping of a module's type numbers
// onto UDT indexes. Debug thread, while the stabs loader runs.
#include "debuginfo/type_strings.h"

#include <algorithm>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/gcc_translate.h"
#include "debuginfo/proc_names.h"
#include "debuginfo/stab_text.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_index.h"

namespace sextant {

using namespace stabtext;

int32_t DEFAULTTYPE = 0;

namespace {

constexpr int DIMS_STORED = 6;  // TARR::NLU

// The module offset is fixed at the first type of a module, from the last index used by then: other
// loaders (DWARF) may append types between two stabs modules.
bool offset_pending = true;

// The highest UDTMAX the readers saw since the last reset: the reset clears the types up to it even
// when UDTMAX was lowered meanwhile.
int32_t types_used = TYPEMAX;

// The UDT slots the readers filled since the last reset, in the order filled (a slot filled again
// is listed again).
std::vector<int32_t> slots_filled;

// True until the first symbol of a module: the object base type number then belongs to no module
// (another loader may have used UDT[15].INDEX meanwhile).
bool module_fresh = true;

void fix_module_offset() {
    if (!offset_pending) return;
    offset_pending = false;
    // The module's first user type, stab number 17, takes the index right after the last one used.
    UDTCPT = std::max(UDTMAX, TYPE_LASTPREDEF) - (TYPE_LASTPREDEF - 1);
}

bool is_type_letter(char c) { return c == 't' || c == 'T'; }

// A gcc "int:t" or "_Decimal32:t" record opens the built-in block only when it defines the type
// itself, as the block of older gcc does; gcc 12 names a base type after its first use, without
// a definition, anywhere in the stream.
bool defines_own_type(const std::string& GV, size_t marker) {
    size_t p = GV.find(":t", marker);
    if (p == std::string::npos) return false;
    p += 2;
    if (at(GV, p) == '(') {
        p = GV.find(')', p);
        if (p == std::string::npos) return false;
        ++p;
    } else {
        while (at(GV, p) >= '0' && at(GV, p) <= '9') ++p;
    }
    return at(GV, p) == '=';
}

void update_default_type(const std::string& GV) {
    if (!has(GV, ":t")) return;  // every name tested below is a type's: "NAME:t"
    if (GENGCC != 1) {
        if (has(GV, "va_list:t") || has(GV, "boolean:t") || has(GV, "pchar:t")) {
            DEFAULTTYPE = 0;
        } else if (has(GV, "integer:t")) {
            DEFAULTTYPE = 1;
        }
        return;
    }
    if (has(GV, "long double:t") || has(GV, "FBSTRING:t")) {
        DEFAULTTYPE = 0;
        return;
    }
    const size_t decimal = GV.find("_Decimal32:t");
    if (starts(GV, "int:t") && defines_own_type(GV, 0)) DEFAULTTYPE = 1;
    if (decimal != std::string::npos && defines_own_type(GV, decimal)) DEFAULTTYPE = 1;
}

bool has_lower_case(std::string_view s) {
    for (const char c : s)
        if (c >= 'a' && c <= 'z') return true;
    return false;
}

// Compiler temporaries, run-time type information and built-in names are not shown. May cut a
// "$"-decorated name down to the user's name.
bool name_filter_drops(std::string& GV, size_t colon) {
    const std::string_view vname = std::string_view(GV).substr(0, colon + 2);
    const size_t p = find_char(vname, '$');
    if (p == std::string::npos) {
        if (has(vname, ":t")) {
            if (has_lower_case(vname.substr(0, colon))) return true;
        } else if (has(vname, "_ZTSN") || has(vname, "_ZTVN")) {
            return true;
        }
        return starts(vname, "_{") || starts(vname, ".Lt") || starts(vname, "Lt_");
    }
    if (find_char(vname, '$', p + 1) != std::string::npos && !has(vname, "$fb_Object")) return true;
    if (has(vname, ":t") && !starts(vname, "$fb_O") && !starts(vname, "TMP$")) return true;
    if (has(vname, "$fb_RTTI") || has(vname, "fb$result$")) return true;
    if (starts(vname, "vr$") || starts(vname, "tmp$")) return true;
    if (!starts(vname, "TMP$") && p > 0) GV = GV.substr(0, p) + GV.substr(colon);
    return false;
}

TCUDT& current_component() { return CUDT[std::clamp(CUDTNB, 0, CUDTMAX)]; }

struct Chain {
    int32_t typ = 0;
    int32_t pt = 0;
};

// The pointer levels and final type number of a reference such as "20=*21=*1" or "22=*23=f7".
Chain read_chain(const std::string& t, bool upper_f) {
    const size_t n = size_t(std::count(t.begin(), t.end(), '*'));
    const size_t last = t.rfind('=');
    size_t pos = last == std::string::npos ? 0 : last + 1;
    const bool procedure = has(t, "=f") || (upper_f && has(t, "=F"));
    Chain c;
    if (n > 0 && procedure) {
        const bool sub = has(t, "=f7") || (upper_f && has(t, "=F7"));
        c.pt =
            sub ? PT_SUB + int32_t(std::min<size_t>(n, 19)) : PT_FUNCTION + int32_t(std::min<size_t>(n, 35));
        // The type kept for a procedure pointer is the procedure's result (7 for a sub), as the DWARF
        // loader keeps it, rather than the "f" letter read as a number.
        while (at(t, pos) == '*') ++pos;
        if (at(t, pos) == 'f' || (upper_f && at(t, pos) == 'F')) ++pos;
    } else if (n > 0) {
        c.pt = int32_t(std::min<size_t>(n, 199));
        if (at(t, pos) == '*') ++pos;
    }
    c.typ = TYPE_MAP(val(t, pos));
    return c;
}

void take_back_local() {
    --VRBLOC;
    if (PROCNB + 1 <= PROCMAX) PROC[PROCNB + 1].VR = uint32_t(VRBLOC + 1);
}

// A variable whose type is defined in place: the gcc back end's dynamic arrays.
void in_place_variable(const std::string& GV, size_t colon, char letter, uint32_t AD, int32_t DLLDELTA) {
    if (CUTUP_SCP(letter, AD, DLLDELTA) == 0) return;
    VRB_CURRENT().NM = GV.substr(0, colon);
    std::string type = GV.substr(GV.rfind(";;") + 2);
    CUTUP_2(type, 1);
    VRB_CURRENT().ARR = ARR_DYNAMIC;
}

void plain_variable(const std::string& GV, size_t colon, char letter, uint32_t AD, int32_t DLLDELTA) {
    const int32_t r = CUTUP_SCP(letter, AD, DLLDELTA);
    if (r == 0) return;
    TVRB& v = VRB_CURRENT();
    if (has(GV, "_ZN")) {
        v.NM = CUTUP_NAMES(GV);
    } else {
        v.NM.assign(GV, 0, colon);
        if (v.MEM == MEM_SHARED && VRBGBL > 1 && VRB[VRBGBL - 1].NM == v.NM) {
            --VRBGBL;
            return;
        }
        if (v.MEM == MEM_LOCAL && LOCAL_EXIST()) return;
        if (GENGCC == 1 && v.MEM == MEM_STATIC && STATIC_REPEATED()) {
            take_back_local();
            return;
        }
    }
    std::string type = mid(GV, colon + size_t(r));
    CUTUP_2(type, 2);
    TVRB& w = VRB_CURRENT();
    if (starts(UDT[w.TYP].NM, "FBARRAY")) DESCRIPTOR_ELEMENT(w.TYP, w.PT, w.ARR);
}

}  // namespace

// A variable or component typed by the compiler's array descriptor record becomes the array itself:
// the element type is what the descriptor's first component DATA points to.
void DESCRIPTOR_ELEMENT(int32_t& typ, int32_t& pt, int32_t& arr) {
    const int32_t lb = UDT[typ].LB;
    arr = ARR_DYNAMIC;
    if (lb < 1 || lb > CUDTMAX || CUDT[lb].TYP == TYPE_BITFIELD) {
        typ = TYPE_UNKNOWN;
        pt = 0;
        return;
    }
    pt = std::max(CUDT[lb].PT - 1, 0);
    typ = CUDT[lb].TYP < 0 || CUDT[lb].TYP > TYPESTORABLE ? TYPE_UNKNOWN : CUDT[lb].TYP;
}

int64_t MODULE_TYPE_SLOT(int32_t c) {
    fix_module_offset();
    types_used = std::max(types_used, UDTMAX);
    return int64_t(c) + UDTCPT;
}

int32_t TYPE_MAP(int32_t c) {
    if (c == 15) c = TYPE_BOOLEAN;
    if (UDT[TYPE_OBJECT].INDEX != 0 && c == UDT[TYPE_OBJECT].INDEX) return TYPE_OBJECT;
    if (c >= TYPE_LASTPREDEF) {
        const int64_t index = MODULE_TYPE_SLOT(c);
        return index < TYPE_FIRSTUSER || index > TYPESTORABLE ? TYPE_UNKNOWN : int32_t(index);
    }
    return c < 0 ? TYPE_UNKNOWN : c;
}

void TYPE_MODULE_END() {
    offset_pending = true;
    fix_module_offset();  // shown at once; fixed again at the next module's first type
    offset_pending = true;
    module_fresh = true;
    UDT[TYPE_OBJECT].INDEX = 0;
    DEFAULTTYPE = 0;
}

void TYPE_SLOT_FILLED(int32_t slot) { slots_filled.push_back(slot); }

namespace {

void start_afresh() {
    slots_filled.clear();
    types_used = 0;
    offset_pending = true;
    module_fresh = true;
    UDT[TYPE_OBJECT].INDEX = 0;
    DEFAULTTYPE = 0;
    TYPE_INDEXES_CLEAR();
}

}  // namespace

void TYPE_STRINGS_RESET() {
    // Type numbers the stabs skip (pointer types are not stored) leave gaps below UDTMAX: they must
    // not show the previous debuggee's types. Every loader stores at UDTMAX + 1 at most.
    const int last = std::clamp(std::max(UDTMAX, types_used) + 1, TYPE_LASTPREDEF, TYPEMAX);
    for (int i = TYPE_FIRSTUSER; i <= last; ++i) UDT[size_t(i)] = TUDT{};
    start_afresh();
}

void TYPE_STRINGS_RESET_FILLED() {
    for (const int32_t slot : slots_filled) UDT[size_t(slot)] = TUDT{};
    start_afresh();
}

void CUTUP_1(std::string& GV, uint32_t AD, int32_t DLLDELTA) {
    if (module_fresh) {
        module_fresh = false;
        UDT[TYPE_OBJECT].INDEX = 0;
    }
    update_default_type(GV);
    if (DEFAULTTYPE == 1) return;
    const bool gcc = GENGCC == 1;
    if (gcc) TRANSLATE_GCC(GV);
    size_t colon = find_char(GV, ':');
    if (colon == std::string::npos) return;
    if (name_filter_drops(GV, colon)) return;
    colon = find_char(GV, ':');
    const char letter = at(GV, colon + 1);
    if (has(GV, ";;")) {
        if (has(GV, ":T")) {
            CUTUP_UDT(GV);
        } else if (!(gcc && is_type_letter(letter))) {  // a gcc typedef is never a variable
            in_place_variable(GV, colon, letter, AD, DLLDELTA);
        }
        return;
    }
    // gcc 12 defines an enumeration inside the first variable of its type: that is still a variable.
    if (has(GV, "=e") && (!gcc || is_type_letter(letter))) {
        CUTUP_ENUM(GV);
        return;
    }
    if (has(GV, "SEXTANT_COMPIL_INFO") || GV[0] == ':') return;
    if (gcc && is_type_letter(letter)) return;
    plain_variable(GV, colon, letter, AD, DLLDELTA);
}

int32_t CUTUP_SCP(char GV, uint32_t AD, int32_t DLLDELTA) {
    const uint32_t relocated = AD + uint32_t(DLLDELTA);
    if (GV == 'S' || GV == 'G') {
        const bool common = GV == 'G';
        // A common has its link-time address like any static; a record without address (the gcc back
        // end writes 0 in its global records) keeps 0 and is never taken for a duplicate.
        const uint32_t adr = common && AD == 0 ? 0 : relocated;
        if (common && AD != 0 && COMMON_EXIST(adr)) return 0;
        if (VRBGBL >= VGBLMAX) {
            UI_MESSAGE("Init Globals", "Reached limit 3000");
            return 0;
        }
        ++VRBGBL;
        VRB[VRBGBL] = TVRB{};
        VRB[VRBGBL].ADR = int32_t(adr);
        VRB[VRBGBL].MEM = common ? MEM_COMMON : MEM_SHARED;
        VRBPTR = &VRBGBL;
        return 2;
    }
    if (VRBLOC >= VRBMAX) HARD_CLOSING("Init locals reached limit=17000");
    ++VRBLOC;
    TVRB& v = VRB[VRBLOC];
    v = TVRB{};
    v.ADR = int32_t(AD);
    VRBPTR = &VRBLOC;
    if (PROCNB >= 0 && PROCNB + 1 <= PROCMAX) PROC[PROCNB + 1].VR = uint32_t(VRBLOC + 1);
    switch (GV) {
        case 'V':
            v.MEM = MEM_STATIC;
            v.ADR = int32_t(relocated);
            return 2;
        case 'v':
            v.MEM = MEM_BYREF;
            return 2;
        case 'p':
            v.MEM = MEM_BYVAL;
            return 2;
        default:
            v.MEM = MEM_LOCAL;
            return 1;
    }
}

void CUTUP_2(std::string& GV, int F) {
    Chain c;
    bool array = false;
    if (find_char(GV, '=') == std::string::npos) {
        c.typ = TYPE_MAP(val(GV, 0, 9));
    } else {
        size_t start = 0;
        const size_t a = GV.find("=ar1");
        if (a != std::string::npos) {
            start = CUTUP_ARRAY(GV, a + 1, F);
            array = start != a + 1;
        }
        c = read_chain(mid(GV, start), false);
    }
    int32_t& typ = F != 0 ? VRB_CURRENT().TYP : current_component().TYP;
    int32_t& pt = F != 0 ? VRB_CURRENT().PT : current_component().PT;
    int32_t& arr = F != 0 ? VRB_CURRENT().ARR : current_component().ARR;
    typ = c.typ;
    pt = c.pt;
    if (!array) arr = ARR_NONE;
}

size_t CUTUP_ARRAY(std::string& GV, size_t D, int F) {
    if (ARRNB >= ARRMAX) HARD_CLOSING("Max array reached limit=1500");
    ++ARRNB;
    TARR& a = ARR[ARRNB];
    a = TARR{};
    const bool gcc_form = has(GV, "=r(");
    size_t pos = D;
    int dims = 0;
    for (size_t p; (p = GV.find("ar", pos)) != std::string::npos;) {
        size_t q = GV.find(gcc_form ? ";;" : ";", p);
        if (q == std::string::npos) break;
        q += gcc_form ? 2 : 1;
        const size_t s1 = GV.find(';', q);
        if (s1 == std::string::npos) break;
        const size_t s2 = GV.find(';', s1 + 1);
        if (s2 == std::string::npos) break;
        const int32_t lb = val(GV, q, s1 - q);
        const int32_t ub = val(GV, s1 + 1, s2 - s1 - 1);
        if (dims < DIMS_STORED) {
            a.NLU[size_t(dims)] = {lb, ub};
        } else {
            // Dimensions beyond the sixth are folded into the sixth: the elements keep their places.
            TNLU& last = a.NLU[DIMS_STORED - 1];
            const int64_t count = int64_t(last.UB) - last.LB + 1;
            const int64_t more = int64_t(ub) - lb + 1;
            const int64_t room = int64_t(INT32_MAX) - last.LB + 1;  // elements the bounds can hold
            if (count > 0 && more > 0) {
                last.UB = int32_t(last.LB + (count > room / more ? room : count * more) - 1);
            }
        }
        ++dims;
        pos = s2 + 1;
    }
    if (dims == 0) {  // no bound could be read: nothing to link
        --ARRNB;
        return D;
    }
    a.DM = uint32_t(std::min(dims, DIMS_STORED));
    if (F != 0) {
        VRB_CURRENT().ARR = ARRNB;
    } else {
        current_component().ARR = ARRNB;
    }
    return pos;
}

void CUTUP_RETVAL(int32_t PRCNB, std::string& GV2) {
    if (PRCNB < 0 || PRCNB > PROCMAX) return;
    Chain c;
    if (find_char(GV2, '=') == std::string::npos && find_char(GV2, '*') == std::string::npos) {
        c.typ = TYPE_MAP(val(GV2));
    } else {
        c = read_chain(GV2, true);
    }
    PROC[PRCNB].RV = c.typ;
    PROC[PRCNB].PT = c.pt;
}

}  // namespace sextant
