// Rewriting of the gcc back end's stab strings, whose type references are "(file,type)" pairs, into
// the numbered form the stab readers take, through the table TRANS of the translations learnt so
// far; and the cleaning of "$"-decorated names. Debug thread, while a loader runs.
#include "debuginfo/gcc_translate.h"

#include <algorithm>

#include "debuginfo/proc_names.h"
#include "debuginfo/stab_text.h"
#include "debuginfo/tables.h"

namespace sextant {

using namespace stabtext;

std::vector<std::string> TRANS(TRANSMAX + 1);
int FLAGARRAY = 0, FLAGSTRING = 0, FLAGVOID = 0;
std::string STRINGARRAY;

namespace {

// Slots TRANSLATE_GCC filled since the last reset, each once: the reset after a small loading
// clears these instead of the whole table.
std::vector<int32_t> learnt;

void preset() {
    struct Preset {
        int gcc;
        const char* text;
    };
    static constexpr Preset PRESETS[] = {
        {1, "1"},  {2, "2"},  {3, "1"},  {4, "8"},   {5, "8"},   {6, "9"},   {7, "10"}, {8, "5"},
        {9, "6"},  {10, "2"}, {11, "3"}, {12, "11"}, {13, "12"}, {18, "7"},  {19, "2"}, {20, "3"},
        {21, "5"}, {22, "6"}, {23, "1"}, {24, "8"},  {25, "9"},  {26, "10"},
    };
    for (const Preset& p : PRESETS) TRANS[p.gcc] = p.text;
    // What was recognised belongs to the table just cleared: learn it again from the new debuggee.
    FLAGARRAY = FLAGSTRING = FLAGVOID = 0;
    STRINGARRAY.clear();
}

// Every write to TRANS goes through here. A slot already holding text is a preset one (put back
// by every reset) or one already listed.
std::string& learn(int32_t n) {
    std::string& slot = TRANS[size_t(n)];
    if (slot.empty()) learnt.push_back(n);
    return slot;
}

}  // namespace

void TRANS_INIT() {
    TRANS.assign(TRANS.size(), std::string());
    learnt.clear();
    preset();
}

void TRANS_INIT_LEARNT() {
    for (const int32_t n : learnt) TRANS[size_t(n)] = std::string();
    learnt.clear();
    preset();
}

namespace {

bool in_trans(int32_t n) { return n >= 0 && n <= TRANSMAX; }

void cap(std::string& s) {
    if (s.size() > STAB_TEXT_MAX) s.resize(STAB_TEXT_MAX);
}

// A reference "(file,type)" at s[p]: its type number and the position after its ")".
bool reference_at(const std::string& s, size_t p, int32_t& number, size_t& end) {
    if (at(s, p) != '(') return false;
    size_t i = p + 1;
    const auto digits = [&] {
        const size_t from = i;
        while (at(s, i) >= '0' && at(s, i) <= '9') ++i;
        return i > from;
    };
    if (!digits() || at(s, i) != ',') return false;
    const size_t type = ++i;
    if (!digits() || at(s, i) != ')') return false;
    number = val(s, type, i - type);
    end = i + 1;
    return true;
}

// Every reference in a definition replaced by its known translation, else by its number.
std::string translate_references(const std::string& def) {
    std::string out;
    for (size_t i = 0; i < def.size() && out.size() <= STAB_TEXT_MAX;) {
        int32_t n = 0;
        size_t end = 0;
        if (reference_at(def, i, n, end)) {
            out += in_trans(n) && !TRANS[size_t(n)].empty() ? TRANS[size_t(n)] : std::to_string(n);
            i = end;
        } else {
            out += def[i++];
        }
    }
    cap(out);
    return out;
}

void replace_all(std::string& s, const std::string& what, const std::string& by) {
    if (what.empty()) return;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + by.size())) {
        s.replace(p, what.size(), by);
        if (s.size() > STAB_TEXT_MAX) {
            cap(s);
            return;
        }
    }
}

// gcc's array index type (an unsigned range up to 2^32 - 1, written in octal) is read like the
// assembler back end's "ar1" index.
void translate_array_index(std::string& STRG) {
    if (FLAGARRAY == 0) {
        size_t start = std::string::npos;
        size_t k = STRG.find("00;003777");
        if (k != std::string::npos) {
            start = k >= 31 ? k - 31 : 0;
        } else if ((k = STRG.find(";0;03777")) != std::string::npos) {
            start = k >= 20 ? k - 20 : 0;
        }
        const size_t ar = start == std::string::npos ? start : STRG.find("=ar(", start);
        const size_t close = ar == std::string::npos ? ar : STRG.find(')', ar);
        const size_t tail = close == std::string::npos ? close : STRG.find("777;;", ar);
        if (tail != std::string::npos) {
            STRINGARRAY = STRG.substr(ar, close - ar + 1);
            STRG.replace(ar, tail + 5 - ar, "=ar1;");
            FLAGARRAY = 1;
        }
    }
    if (FLAGARRAY == 1) replace_all(STRG, STRINGARRAY, "=ar1");
}

// "$<length>NAME" as gcc spells the compiler's decorated type names: the name alone.
void strip_length_prefix(std::string& s) {
    const char third = at(s, 2);
    s.erase(0, std::min(s.size(), size_t(third > '9' || third == '$' ? 2 : 3)));
}

// A record definition: its own reference becomes its number, each component's type is translated.
void translate_record(std::string& STRG, size_t p, const std::string& ref, int32_t index) {
    const std::string number = std::to_string(index);
    STRG.replace(p, ref.size(), number);
    for (size_t pos = p + number.size(); pos < STRG.size();) {
        const size_t open = STRG.find('(', pos);
        if (open == std::string::npos) break;
        const size_t close = STRG.find("),", open);
        if (close == std::string::npos) break;
        std::string text = STRG.substr(open, close - open + 1);
        const size_t comma = text.find(',');
        TRANSLATE_PART(text, comma == std::string::npos ? 0 : val(text, comma + 1));
        STRG.replace(open, close - open + 1, text);
        cap(STRG);
        pos = open + text.size();
    }
    if (starts(STRG, "$") && !starts(STRG, "$fb_Object")) strip_length_prefix(STRG);
    if (!starts(STRG, "TMP$")) {
        learn(index) = number;
        return;
    }
    // The descriptor record of a dynamic array: a variable of this type reads as the array, typed
    // by what the descriptor's DATA component points to.
    std::string element;
    const size_t data = STRG.find("DATA:");
    const size_t star = data == std::string::npos ? data : STRG.find('*', data);
    if (star != std::string::npos) element = STRG.substr(star + 1, STRG.find(',', star) - star - 1);
    learn(index) = "=;;" + element;
}

}  // namespace

void TRANSLATE_GCC(std::string& STRG) {
    translate_array_index(STRG);
    const size_t p = STRG.find('(');
    if (p == std::string::npos) return;
    const size_t q = STRG.find(')', p);
    if (q == std::string::npos) return;
    const std::string ref = STRG.substr(p, q - p + 1);
    const size_t comma = ref.find(',');
    if (comma == std::string::npos) return;
    const int32_t index = val(ref, comma + 1);
    if (!in_trans(index)) return;  // no translation can be kept for it: the text stays as it is
    if (FLAGVOID == 0 && starts(STRG, "void:t")) {
        learn(index) = "7";
        replace_all(STRG, ref, std::to_string(index));
        FLAGVOID = 1;
    } else if (FLAGSTRING == 0 && (starts(STRG, "FBSTRING:t") || starts(STRG, "_string:T"))) {
        learn(index) = "13";
        FLAGSTRING = 1;
    } else if (p > 0 && STRG[p - 1] == 'T') {
        translate_record(STRG, p, ref, index);
    } else if (!TRANS[size_t(index)].empty()) {
        replace_all(STRG, ref, TRANS[size_t(index)]);
    } else {
        std::string text = STRG.substr(p);
        TRANSLATE_PART(text, index);
        STRG.replace(p, std::string::npos, text);
    }
    cap(STRG);
}

void TRANSLATE_PART(std::string& STRG, int MASTERINDEX) {
    const std::string copy = STRG;
    for (size_t pos = 0;;) {
        const size_t d = copy.find(")=", pos);
        if (d == std::string::npos) break;
        const size_t open = copy.find('(', pos);
        const size_t comma = open == std::string::npos ? open : copy.find(',', open);
        const int32_t index =
            comma == std::string::npos || comma > d ? 0 : val(copy, comma + 1, d - comma - 1);
        if (in_trans(index)) {
            std::string& slot = learn(index);
            slot = std::to_string(index) + "=" + translate_references(copy.substr(d + 2));
            cap(slot);
        }
        pos = copy.find('(', d + 2);
        if (pos == std::string::npos) break;
    }
    STRG = in_trans(MASTERINDEX) ? TRANS[size_t(MASTERINDEX)] : std::string();
}

int REMOVE_GCC(std::string& VNAME) {
    if (VNAME.find('$') == std::string::npos) return 1;
    if (starts(VNAME, "$")) strip_length_prefix(VNAME);
    if (starts(VNAME, "tmp$")) return 0;
    if (starts(VNAME, "vr$")) return 1;
    if (starts(VNAME, "fb$result$")) return 0;
    const size_t first = VNAME.find('$');
    if (first == std::string::npos) return 0;
    if (VNAME.find('$', first + 1) != std::string::npos) return 1;
    if (first > 0 && !starts(VNAME, "TMP$")) VNAME.erase(first);
    return 0;
}

}  // namespace sextant
