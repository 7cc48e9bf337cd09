// Lookups of running variables: by tree item, by a chain of names, by the word under the caret;
// and the selection description filled from a record. The records of a variable and its fields
// are contiguous with their nesting levels, so every lookup is a walk of the table.
// Window thread (and the debug thread when watches re-attach), while the debuggee is stopped.
#include "inspect/var_select.h"

#include <algorithm>

#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"

namespace sextant {

// Finds records in VRR and copies a chosen one into the shared selection VARFIND. For a word in a
// source line, VAR_TIPWORD cuts it out, VAR_TIPNAMES splits it into names, and VAR_TIPFIND picks
// the procedure instances in which VAR_SEARCH matches those names. VAR_FILL takes a row and uses
// VAR_PARENT_ROW to reach the variable above a field. The walks rely on a variable's record coming
// before those of its fields. VARFIND_TVIEWVAR must be set before VAR_FILL, which copies it into
// the selection.
TVARFIND VARFIND;
OSHANDLE VARFIND_TVIEWVAR = 0;

namespace {

constexpr size_t TIPLINEMAX = 200;

bool is_variable(const TVRR& r) { return r.VR > 0 && r.VR <= VRBMAX; }
bool is_field(const TVRR& r) { return r.VR < 0 && r.VR >= -CUDTMAX; }

const std::string& name_of(const TVRR& r) { return is_variable(r) ? VRB[r.VR].NM : CUDT[-r.VR].NM; }
bool is_array(const TVRR& r) { return (is_variable(r) ? VRB[r.VR].ARR : CUDT[-r.VR].ARR) != ARR_NONE; }

bool word_char(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.'; }

// The records of PROCR[k] that are in use.
void instance_range(int32_t k, int32_t& first, int32_t& last) {
    // First above last is an empty range: for a bad k the caller's loop runs no turn.
    first = 1;
    last = 0;
    if (k < 0 || k > PROCRNB || k + 1 >= static_cast<int32_t>(PROCR.size())) return;
    // The range ends just before the next entry's first record: with VR 5 here and 9 in the next
    // entry it is 5 to 8. Entry k + 1 must therefore exist.
    first = std::max(PROCR[k].VR, 1);
    last = std::min(PROCR[k + 1].VR - 1, VRRNB);
}

}  // namespace

std::string NAME_EXTRACT(const std::string& path) {
    const size_t cut = path.find_last_of(":\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int32_t VAR_ROW(TVHANDLE item) {
    if (item == 0) return 0;
    for (int32_t i = 1; i <= VRRNB; ++i) {
        if (VRR[i].TV == item) return i;
    }
    return 0;
}

int32_t VAR_PARENT_ROW(int32_t row) {
    if (row < 1 || row > VRRNB) return 0;
    // Walking back from a field meets its variable first: from a field in row 7 with the variable
    // in row 5, rows 7 and 6 are passed and 5 is returned.
    for (int32_t i = row; i >= 1; --i) {
        if (is_variable(VRR[i])) return i;
        if (!is_field(VRR[i])) return 0;
    }
    return 0;
}

int32_t VAR_PARENT(TVHANDLE item) { return VAR_PARENT_ROW(VAR_ROW(item)); }

void VAR_FILL(int32_t row) {
    if (row < 1 || row > VRRNB) return;
    const TVRR& r = VRR[row];
    if (is_field(r)) {
        const TCUDT& c = CUDT[-r.VR];
        VARFIND.TY = c.TYP;
        VARFIND.PT = c.PT;
        VARFIND.NM = c.NM;
        const int32_t top = VAR_PARENT_ROW(row);
        VARFIND.PR = top != 0 ? VRR[top].VR : 0;
    } else if (is_variable(r)) {
        const TVRB& v = VRB[r.VR];
        VARFIND.TY = v.TYP;
        VARFIND.PT = v.PT;
        VARFIND.NM = v.NM;
        VARFIND.PR = r.VR;
    } else {
        // A record that is neither field nor variable leaves the previous selection untouched.
        return;
    }
    VARFIND.AD = r.AD;
    VARFIND.IV = row;
    VARFIND.TV = VARFIND_TVIEWVAR;
    VARFIND.TL = r.TV;
}

// Each further name must be a field one level below the value matched last and inside it: a
// nested field of the same name deeper down is another value.
int32_t VAR_SEARCH(int32_t k, const VAR_NAMES& names, int32_t count, int32_t array) {
    if (count < 1 || count > VARNAMESMAX) return -1;
    int32_t first, last;
    instance_range(k, first, last);
    int32_t i = first;
    for (; i <= last; ++i) {
        if (is_variable(VRR[i]) && name_of(VRR[i]) == names[1]) break;
    }
    if (i > last) return -1;
    int32_t level = 0;  // of the value matched last
    for (int32_t j = 1;; ++j) {
        // Only the last name is tested for being an array; a mismatch gives -1 without trying
        // another variable of the same name.
        if (j == count) return (is_array(VRR[i]) ? 1 : 0) == array ? i : -1;
        int32_t next = i + 1;
        for (; next <= last; ++next) {
            const TVRR& f = VRR[next];
            if (!is_field(f) || f.LVL <= level) return -1;  // left the value
            if (f.LVL == level + 1 && name_of(f) == names[j + 1]) break;
        }
        if (next > last) return -1;
        i = next;
        ++level;
    }
}

std::string VAR_TIPWORD(const std::string& text, int32_t caret) {
    std::string line = text.substr(0, TIPLINEMAX);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // word_char knows capitals only, so this must come before the word is widened.
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const int32_t size = static_cast<int32_t>(line.size());
    caret = std::clamp(caret, 0, size);
    // With "x = foo.bar(3)" and caret 5, left stops at 4 and right at 11, then the bracket is
    // added: "FOO.BAR(". A caret just behind a word still takes that word.
    int32_t left = caret, right = caret;
    while (left > 0 && word_char(line[left - 1])) --left;
    while (right < size && word_char(line[right])) ++right;
    if (right == left) return std::string();
    if (right < size && line[right] == '(') ++right;
    return line.substr(left, right - left);
}

bool VAR_TIPNAMES(const std::string& word, VAR_NAMES& names, int32_t& count, int32_t& array) {
    names.fill(std::string());
    count = 0;
    array = 0;
    if (word.empty() || word[0] == '.') return false;
    size_t start = 0;
    while (count < VARNAMESMAX) {
        const size_t dot = word.find('.', start);
        std::string name = word.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Set anew on each turn, so the last name decides: "A.B(" gives A and B with array 1.
        array = !name.empty() && name.back() == '(' ? 1 : 0;
        if (array) name.pop_back();
        names[++count] = name;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return true;
}

int32_t VAR_MAININSTANCE() {
    for (int32_t k = 1; k <= PROCRNB && k < static_cast<int32_t>(PROCR.size()); ++k) {
        const uint32_t p = PROCR[k].IDX;
        if (p >= 1 && p <= static_cast<uint32_t>(std::min(PROCNB, PROCMAX)) && PROC[p].NM == "main") return k;
    }
    // Entry 0 counts only while it has a tree item; PROCR must not be empty here.
    return PROCR[0].TV != 0 ? 0 : -1;
}

int32_t VAR_TIPFIND(const VAR_NAMES& names, int32_t count, int32_t array, int32_t line, int32_t source) {
    const int32_t lines = std::min(LINENB, LINEMAX);
    for (int32_t i = 1; i <= lines; ++i) {
        if (RLINE[i].NU != line || RLINE[i].SX != source) continue;
        const uint32_t p = RLINE[i].PX;
        // Counting down meets the newest instance first. The break after its search means that
        // older instances of a recursive procedure are not tried.
        for (int32_t k = std::min(PROCRNB, static_cast<int32_t>(PROCR.size()) - 1); k >= 1; --k) {
            if (PROCR[k].IDX != p) continue;
            const int32_t found = VAR_SEARCH(k, names, count, array);
            if (found != -1) return found;
            break;
        }
        break;
    }
    const int32_t main = VAR_MAININSTANCE();
    if (main < 0) return -1;
    const int32_t found = VAR_SEARCH(main, names, count, array);
    if (found != -1 || count < 2) return found;
    VAR_NAMES joined;
    // Names A, B and C become "A.B" and C, searched with count 2.
    joined[1] = names[1] + "." + names[2];
    for (int32_t j = 3; j <= count; ++j) joined[j - 1] = names[j];
    return VAR_SEARCH(main, joined, count - 1, array);
}

}  // namespace sextant
