// Readers of the type stabs that make UDT entries: record types with their components (bit fields,
// dynamic arrays) and enumerations with their items, shared between identical enumerations.
// Debug thread, while the stabs loader runs.
#include <algorithm>

#include "debuginfo/stab_text.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_index.h"
#include "debuginfo/type_strings.h"
#include "core/messages.h"

namespace sextant {

using namespace stabtext;

namespace {

// The type number of "NAME:<letters><number>=...", read from `start` up to the first "=".
int32_t type_number(const std::string& s, size_t start) {
    const size_t eq = s.find('=');
    if (eq == std::string::npos) return val(s, start);
    return eq < start ? 0 : val(s, start, eq - start);
}

// The UDT index for a record or enumeration numbered `number` in the current module, 0 when the type
// is not stored. Numbers below 17 are the predefined types: a user type never replaces one.
int32_t store_slot(int32_t number, const std::string& caption) {
    if (number < TYPE_LASTPREDEF) return 0;
    const int64_t slot = MODULE_TYPE_SLOT(number);
    if (slot > TYPESTORABLE) {
        UI_MESSAGE(caption, "Max limit reached 80000");
        return 0;
    }
    UDTIDX = int32_t(slot);
    UDTMAX = std::max(UDTMAX, UDTIDX);
    TYPE_SLOT_FILLED(UDTIDX);
    return UDTIDX;
}

bool is_bit_field(const TCUDT& m, int32_t bits) {
    // Zstring * N and String * N components hold N characters, not a field of bits.
    if (m.TYP == TYPE_ZSTRING || m.TYP == TYPE_FSTRING || m.PT != 0 || m.ARR != 0) return false;
    return bits > 0 && bits <= 64 && int64_t(bits) != int64_t(UDT[m.TYP].LG) * 8;
}

// One component "NAME:type,bitoffset,bitcount;" at pos; returns the position after it, or npos when
// the text is cut short or the table is full (the rest of the record is dropped).
size_t read_component(const std::string& s, size_t pos) {
    const size_t c1 = s.find(':', pos);
    if (c1 == std::string::npos) return std::string::npos;
    const size_t c2 = s.find(',', c1 + 1);
    if (c2 == std::string::npos) return std::string::npos;
    const size_t c3 = s.find(',', c2 + 1);
    if (c3 == std::string::npos) return std::string::npos;
    const size_t c4 = s.find(';', c3 + 1);
    if (c4 == std::string::npos) return std::string::npos;
    if (CUDTNB >= CUDTMAX) {
        UI_MESSAGE("Storing CUDT", "Max limit reached 100000");
        return std::string::npos;
    }
    ++CUDTNB;
    TCUDT& m = CUDT[CUDTNB];
    m = TCUDT{};
    m.NM = s.substr(pos, c1 - pos);
    std::string ref = s.substr(c1 + 1, c2 - c1 - 1);
    CUTUP_2(ref, 0);
    if (starts(UDT[m.TYP].NM, "FBARRAY")) DESCRIPTOR_ELEMENT(m.TYP, m.PT, m.ARR);
    const int32_t bit_offset = std::max(val(s, c2 + 1, c3 - c2 - 1), 0);
    const int32_t bits = val(s, c3 + 1, c4 - c3 - 1);
    if (is_bit_field(m, bits)) {
        m.TYP = TYPE_BITFIELD;
        m.OFB = uint32_t(bit_offset % 8);
        m.LG = uint32_t(bits);
    }
    m.OFS = uint32_t(bit_offset / 8);
    return c4 + 1;
}

std::string item_name(int32_t k) { return k >= 1 && k <= CUDTMAX ? CUDT[k].NM : std::string(); }

}  // namespace

void CUTUP_UDT(std::string& READL) {
    const size_t colon = READL.find(':');
    if (colon == std::string::npos) return;
    const std::string TNM = READL.substr(0, colon);
    const size_t tt = READL.find(":Tt");
    const size_t t = READL.find(":T");
    const size_t start = tt != std::string::npos ? tt + 3 : t != std::string::npos ? t + 2 : colon + 1;
    const int32_t number = type_number(READL, start);
    if (TNM == "OBJECT" || TNM == "$fb_Object") {
        UDT[TYPE_OBJECT].INDEX = number;
        return;
    }
    const int32_t idx = store_slot(number, "Storing UDT");
    if (idx == 0) return;
    TUDT& u = UDT[idx];
    u = TUDT{};
    u.NM = TNM;
    u.UB = -1;
    if (starts(TNM, "TMP$")) return;
    const size_t s = READL.find("=s");
    size_t pos = s == std::string::npos ? READL.size() : s + 2;
    const size_t digits = pos;
    while (pos < READL.size() && static_cast<unsigned char>(READL[pos]) < 64) ++pos;
    u.LG = s == std::string::npos ? 0 : val(READL, digits, pos - digits);
    u.LB = CUDTNB + 1;
    while (pos < READL.size() && READL[pos] != ';') {
        pos = read_component(READL, pos);
        if (pos == std::string::npos) break;
    }
    UDT[idx].UB = CUDTNB;
}

void CUTUP_ENUM(std::string& READL) {
    const size_t colon = READL.find(':');
    if (colon == std::string::npos) return;
    const std::string TNM = READL.substr(0, colon);
    const std::string caption = "Storing ENUM=" + TNM;
    const int32_t idx = store_slot(type_number(READL, colon + 2), caption);
    if (idx == 0) return;
    TUDT& u = UDT[idx];
    u = TUDT{};
    u.NM = TNM;
    u.EN = idx;
    u.LG = 4;
    u.LB = CUDTNB + 1;
    CUDTNBSAV = CUDTNB;
    if (READL.find(';') == std::string::npos) {
        if (CUDTNB < CUDTMAX) {
            ++CUDTNB;
            CUDT[CUDTNB] = TCUDT{};
            CUDT[CUDTNB].NM = "DUMMY";
        }
        u.UB = CUDTNB;
        UI_MESSAGE(caption, "Data not correctly formated ");
    } else {
        const size_t eq = READL.find('=');
        size_t pos = eq == std::string::npos ? READL.size() : eq + 2;
        while (pos < READL.size() && READL[pos] != ';') {
            const size_t c1 = READL.find(':', pos);
            const size_t c2 = c1 == std::string::npos ? c1 : READL.find(',', c1 + 1);
            if (c2 == std::string::npos) break;
            if (CUDTNB >= CUDTMAX) {
                UI_MESSAGE(caption, "Max limit reached 100000");
                break;
            }
            ++CUDTNB;
            CUDT[CUDTNB] = TCUDT{};
            CUDT[CUDTNB].NM = READL.substr(pos, c1 - pos);
            CUDT[CUDTNB].VAL() = val(READL, c1 + 1, c2 - c1 - 1);
            pos = c2 + 1;
        }
        UDT[idx].UB = CUDTNB;
    }
    ENUM_CHECK(idx);
}

void ENUM_CHECK(int32_t a) {
    if (a < 1 || a > TYPESTORABLE) return;
    const int32_t i = ENUM_INDEX_FIND(a);
    if (i != 0) {
        UDT[a].LB = UDT[i].LB;
        UDT[a].UB = UDT[i].UB;
        UDT[a].EN = i;
        CUDTNB = std::clamp(CUDTNBSAV, 0, CUDTNB);  // the items just stored are given back
    }
    ENUM_INDEX_ADD(a);
}

// The identity of an enumeration for ENUM_CHECK: name, item count, first and last item names.
std::string ENUM_KEY(int32_t a) {
    const TUDT& u = UDT[a];
    const int64_t count = int64_t(u.UB) - u.LB;
    const std::string first = count < 0 ? std::string() : item_name(u.LB);
    const std::string last = count < 0 ? std::string() : item_name(u.UB);
    return std::to_string(u.NM.size()) + ':' + u.NM + std::to_string(count) + ':' +
           std::to_string(first.size()) + ':' + first + last;
}

}  // namespace sextant
