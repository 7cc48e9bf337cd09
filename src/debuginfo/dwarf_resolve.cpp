// Translating the entry offsets of a DWARF loading into table indexes and resolving the type
// chains of components, procedure results, locals and globals. Debug thread.
#include "debuginfo/dwarf_resolve.h"

#include <string>

#include "core/messages.h"
#include "debuginfo/dwarf_info.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_index.h"

namespace sextant {

namespace {

std::string hex(uint32_t v) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return s;
}

// Offsets to indexes: the predefined types first (by their entry or the C type behind their
// typedef), then the types this loading added, the first of an offset winning.
class IndexMap {
public:
    explicit IndexMap(const std::unordered_map<uint32_t, int32_t>& c_base) : c_base_(c_base) {
        // The parsers' own mark of a pointer or procedure type without target (no DWARF entry
        // lies at offset 7).
        map_.emplace(static_cast<uint32_t>(TYPE_VOID), TYPE_VOID);
        for (int32_t j = 1; j <= TYPE_LASTPREDEF; ++j) {
            if (UDT[j].INDEX > 0) map_.emplace(static_cast<uint32_t>(UDT[j].INDEX), j);
            if (UDT[j].TYP > 0) map_.emplace(static_cast<uint32_t>(UDT[j].TYP), j);
        }
        for (int32_t j = UDTBEG; j <= UDTMAX; ++j)
            if (UDT[j].INDEX > 0) map_.emplace(static_cast<uint32_t>(UDT[j].INDEX), j);
    }
    bool find(int32_t r, int32_t& out) const {
        if (static_cast<uint32_t>(r) == DW_REF_INTEGER) {
            out = TYPE_INTEGER;
            return true;
        }
        const auto it = map_.find(static_cast<uint32_t>(r));
        if (it != map_.end()) {
            out = it->second;
            return true;
        }
        const auto c = c_base_.find(static_cast<uint32_t>(r));
        if (c == c_base_.end()) return false;
        out = c->second;
        return true;
    }

private:
    std::unordered_map<uint32_t, int32_t> map_;
    const std::unordered_map<uint32_t, int32_t>& c_base_;
};

// A reference to no entry of the listing becomes Unknown: left as an offset, it could be taken
// for the index of another type.
void translate(const IndexMap& m, int32_t& ref, const std::string& text_if_missing) {
    int32_t j = 0;
    if (m.find(ref, j)) {
        ref = j;
        return;
    }
    UI_MESSAGE("Replace dwarf", text_if_missing);
    ref = TYPE_UNKNOWN;
}

bool is_descriptor(int32_t t) {
    return t > 0 && t <= UDTMAX && UDT[t].NM.find("FBARRAY") != std::string::npos;
}

// A parameter the C file receives as a pointer stays one passed by value, its pointer code
// counting that level, as the gcc back end's stabs give it: taken as passed by reference, the
// level would be followed twice.
void resolve_variable(TVRB& v) {
    v.TYP = DW_UDT_LOOP(v.TYP, &v.ARR, &v.PT);
    if (v.TYP > 0 && (UDT[v.TYP].NM.rfind("TMP$", 0) == 0 || is_descriptor(v.TYP)))
        DESCRIPTOR_ELEMENT(v.TYP, v.PT, v.ARR);
}

}  // namespace

void DW_REPLACE_INDEX(const std::unordered_map<uint32_t, int32_t>& c_base) {
    const IndexMap m(c_base);
    for (int32_t i = UDTBEG; i <= UDTMAX; ++i) {
        TUDT& u = UDT[i];
        if (u.TYP == 0) continue;
        translate(m, u.TYP,
                  "Udt nok " + std::to_string(i) + " " + std::to_string(u.WHAT) + " " +
                      hex(static_cast<uint32_t>(u.INDEX)) + " " + hex(static_cast<uint32_t>(u.TYP)));
    }
    for (int32_t j = CUDTBEG; j <= CUDTNB; ++j)
        if (CUDT[j].TYP != 0) translate(m, CUDT[j].TYP, "Cudt not ok " + CUDT[j].NM);
    for (int32_t k = LOCBEG; k <= VRBLOC; ++k)
        if (VRB[k].TYP != 0) translate(m, VRB[k].TYP, "Vrbloc not ok " + VRB[k].NM);
    for (int32_t k = VRBBEG; k <= VRBGBL; ++k)
        if (VRB[k].TYP != 0) translate(m, VRB[k].TYP, "Vrbgbl not ok " + VRB[k].NM);
    for (int32_t i = PRCBEG; i <= PROCNB; ++i)
        if (PROC[i].RV != 0)
            translate(m, PROC[i].RV,
                      "Prc not ok " + PROC[i].NM + " " + hex(static_cast<uint32_t>(PROC[i].RV)));
}

int32_t DW_UDT_LOOP(int32_t T, int32_t* ARRPTR, int32_t* PTRPTR) {
    int32_t n = 0;
    int32_t t = T;
    // A chain longer than the table has a loop in it (a listing that refers to itself).
    for (int32_t steps = 0; t != 0 && steps <= TYPEMAX; ++steps) {
        if (t < 0 || t > UDTMAX) {
            UI_MESSAGE("Dwarf parsing error", "No reference for index =" + std::to_string(t));
            return 0;
        }
        if (t <= TYPE_LASTPREDEF) {
            if (PTRPTR) *PTRPTR = n;
            return t;
        }
        const TUDT& u = UDT[t];
        switch (u.WHAT) {
            case 1:
                if (PTRPTR) *PTRPTR = n;
                return t;
            case 2:
                n += 1;
                break;
            case 3: {
                if (ARRNB >= ARRMAX) {
                    UI_MESSAGE("Dwarf parsing error",
                               "Max array reached " + std::to_string(ARRNB) + " can't store");
                    return 0;
                }
                ++ARRNB;
                TARR& a = ARR[ARRNB];
                a = TARR{};
                a.DM = static_cast<uint32_t>(u.DIMNB);
                for (int32_t d = 1; d <= u.DIMNB; ++d)
                    a.NLU[static_cast<size_t>(d - 1)] = {
                        0, static_cast<int32_t>(u.BOUNDS[static_cast<size_t>(d)])};
                if (ARRPTR) *ARRPTR = ARRNB;
                break;
            }
            case 4:
                n += u.TYP == TYPE_VOID ? PT_SUB : PT_FUNCTION;
                break;
            default:
                break;
        }
        t = u.TYP;
    }
    return 0;
}

void DW_LOAD_SEXTANT() {
    for (int32_t i = UDTBEG; i <= UDTMAX; ++i) {
        const TUDT& u = UDT[i];
        if (u.WHAT != 1 || u.UB == 0) continue;
        for (int32_t j = u.LB; j <= u.UB; ++j) {
            TCUDT& c = CUDT[j];
            c.TYP = DW_UDT_LOOP(c.TYP, &c.ARR, &c.PT);
            if (is_descriptor(c.TYP)) DESCRIPTOR_ELEMENT(c.TYP, c.PT, c.ARR);
        }
    }
    for (int32_t i = PRCBEG; i <= PROCNB; ++i) {
        PROC[i].RV = DW_UDT_LOOP(PROC[i].RV, nullptr, &PROC[i].PT);
        const int32_t last = static_cast<int32_t>(PROC[i + 1].VR) - 1;
        for (int32_t k = static_cast<int32_t>(PROC[i].VR); k <= last && k <= VRBLOC; ++k)
            if (k >= LOCBEG) resolve_variable(VRB[k]);
    }
    for (int32_t k = VRBBEG; k <= VRBGBL; ++k) resolve_variable(VRB[k]);
}

}  // namespace sextant
