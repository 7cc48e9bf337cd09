// Shortcut key codes and texts, the shortcut table with its conflict check and lookup, and the
// shortcuts kept in the settings file. Runs on the window thread.
#include "ui/shortcut_keys.h"

#include <algorithm>

#include "core/messages.h"

namespace sextant {

std::array<TSHCUT, SHCUTMAX + 1> SHCUT{};
int32_t SHCUTNB = 0;
int32_t LLIMIT = 0;

namespace {

// Every bit a code may have, 0xFFFFFF in all; a negative number always has bits outside it.
constexpr int32_t SHCUT_ALLMASK = SHCUT_KEYMASK | SHCUT_CTRL | SHCUT_ALT | SHCUT_SHIFT;

bool full_told = false;  // the table-full message is shown once

// SHCUTNB can be set from other files, so loops take their bound from here and stay inside the
// array, which has SHCUTMAX + 1 = 131 entries.
int32_t entries() { return std::clamp(SHCUTNB, 0, SHCUTMAX + 1); }

// The key named by the text after the modifiers, or 0.
int32_t key_of(std::string_view t) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (t.size() == 1) {
        // For these characters the virtual key equals the upper-case ASCII code, so "a" gives 65.
        // "0" (48) and "Z" (90) lie just outside the range and give 0.
        const int32_t k = static_cast<unsigned char>(upper(t[0]));
        return k >= SX_VK_1 && k <= SX_VK_Y ? k : 0;
    }
    std::string u;
    for (char c : t) u += upper(c);
    if (u == "ENTER") return SX_VK_RETURN;
    // Only F and one or two digits go on from here; a leading zero, as in "F05", is refused so
    // that each key has one spelling.
    if (u.size() < 2 || u.size() > 3 || u[0] != 'F' || u[1] == '0') return 0;
    int32_t n = 0;
    for (size_t i = 1; i < u.size(); ++i) {
        if (u[i] < '0' || u[i] > '9') return 0;
        n = n * 10 + (u[i] - '0');
    }
    // "F12" gives n = 12 and 112 + 12 - 1 = 123, which is SX_VK_F12; "F13" gives 0.
    return n >= 1 && n <= 12 ? SX_VK_F1 + n - 1 : 0;
}

bool starts_with_nocase(std::string_view t, std::string_view prefix) {
    if (t.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(t[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// A decimal integer with blanks around it; no value for anything else or one beyond 32 bits.
std::optional<int32_t> decimal(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum; the exact
    // range is tested after the sign is applied, so -2147483648 passes and 2147483648 does not.
    if (t.empty() || t.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// A code the program itself can make: no shortcut, or a usable key with whole modifier parts.
bool usable(int32_t code) {
    if (code == 0) return true;
    if ((code & ~SHCUT_ALLMASK) != 0) return false;
    for (int32_t part : {SHCUT_CTRL, SHCUT_ALT, SHCUT_SHIFT}) {
        // Each modifier fills four bits, and a code holds all four or none: 0xF074 is Ctrl+F5,
        // while 0x1074 is refused.
        if ((code & part) != 0 && (code & part) != part) return false;
    }
    // The key is turned into text and back. A key without a text gives "Error" and key 0 gives "",
    // and key_of returns 0 for both, so modifiers alone are not usable.
    return key_of(SHCUT_TXT(code & SHCUT_KEYMASK, 0)) != 0;
}

}  // namespace

int32_t SHCUT_CODE(int32_t vk, bool ctrl, bool alt, bool shift) {
    // The parts share no bits, so adding them is the same as or-ing them: Ctrl with F5 (116) is
    // 0xF000 + 0x74 = 0xF074.
    return (vk & SHCUT_KEYMASK) + (ctrl ? SHCUT_CTRL : 0) + (alt ? SHCUT_ALT : 0) + (shift ? SHCUT_SHIFT : 0);
}

TSHCUTPARTS SHCUT_PARTS(int32_t code) {
    TSHCUTPARTS p;
    p.SHIFT = (code & SHCUT_SHIFT) != 0;
    p.ALT = (code & SHCUT_ALT) != 0;
    p.CTRL = (code & SHCUT_CTRL) != 0;
    p.KEY = code & SHCUT_KEYMASK;
    return p;
}

std::string SHCUT_TXT(int32_t code, int32_t mode) {
    if (code == 0) return "";
    std::string prefix;
    if (mode == 1) prefix = "\t";
    if (mode != 0) {
        if ((code & SHCUT_SHIFT) != 0) prefix += "Shift+";
        if ((code & SHCUT_ALT) != 0) prefix += "Alt+";
        if ((code & SHCUT_CTRL) != 0) prefix += "Ctrl+";
    }
    const int32_t k = code & SHCUT_KEYMASK;
    if (k >= SX_VK_1 && k <= SX_VK_Y) return prefix + static_cast<char>(k);
    // The digit is counted from the key before F1: F5 is 116, and 116 - 111 gives "5". From F10
    // on, the digit after "F1" is counted from F10 itself.
    if (k >= SX_VK_F1 && k <= SX_VK_F9) return prefix + "F" + static_cast<char>('0' + k - (SX_VK_F1 - 1));
    if (k >= SX_VK_F10 && k <= SX_VK_F12) return prefix + "F1" + static_cast<char>('0' + k - SX_VK_F10);
    if (k == SX_VK_RETURN) return prefix + "Enter";
    return "Error";
}

std::optional<int32_t> SHCUT_CODEOF(std::string_view text) {
    // Only a text empty from the start means no shortcut; a lone tab reaches key_of with nothing
    // left and gives no value.
    if (text.empty()) return 0;
    if (text[0] == '\t') text.remove_prefix(1);
    struct Modifier {
        std::string_view name;
        int32_t part;
    };
    constexpr Modifier modifiers[] = {{"Shift+", SHCUT_SHIFT}, {"Alt+", SHCUT_ALT}, {"Ctrl+", SHCUT_CTRL}};
    int32_t code = 0;
    // Passes repeat until one finds nothing, which allows any order: "Ctrl+Shift+F5" takes Ctrl in
    // the first pass, Shift in the second, and gives 0xF0F074. A modifier is taken once; a
    // repeated one stays in the text and key_of refuses it.
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& m : modifiers) {
            if ((code & m.part) == 0 && starts_with_nocase(text, m.name)) {
                code |= m.part;
                text.remove_prefix(m.name.size());
                found = true;
            }
        }
    }
    const int32_t key = key_of(text);
    if (key == 0) return std::nullopt;
    return code | key;
}

void SHCUT_CLEAR() {
    SHCUT.fill(TSHCUT{});
    SHCUTNB = 0;
    LLIMIT = 0;
    // A rebuilt table may report being full again.
    full_told = false;
}

bool SHCUT_ADD(MENUHANDLE menu, int32_t id, int32_t key) {
    if (SHCUTNB < 0) SHCUTNB = 0;
    // Index SHCUTMAX is still usable, so the table is full at 131 entries.
    if (SHCUTNB > SHCUTMAX) {
        if (!full_told) {
            full_told = true;
            UI_MESSAGE("Shortcut loading",
                       "Too much menu options\rUpper limit reached, change SHCUTMAX value");
        }
        return false;
    }
    SHCUT[static_cast<size_t>(SHCUTNB)] = TSHCUT{key, menu, id};
    ++SHCUTNB;
    return true;
}

int32_t SHCUT_CONFLICT(int32_t index, int32_t code) {
    // Entries without a shortcut all hold code 0 and must not count as conflicts with each other.
    if (code == 0) return -1;
    for (int32_t i = 0; i < entries(); ++i) {
        if (i != index && SHCUT[static_cast<size_t>(i)].SCCUR == code) return i;
    }
    return -1;
}

int32_t SHCUT_CHECK(int32_t index, int32_t code, const std::function<std::string(int32_t entry)>& menu_text) {
    const int32_t other = SHCUT_CONFLICT(index, code);
    if (other < 0) return 0;
    std::string text = menu_text ? menu_text(other) : std::string();
    // A menu label carries its shortcut after a tab; the message names only the item. Without a
    // tab, find gives npos and the whole text stays.
    text = text.substr(0, text.find('\t'));
    UI_MESSAGE("Defining New Shortcut", "Combination not possible, already used by : " + text);
    return 1;
}

int32_t SHCUT_FIND(int32_t code) {
    if (code == 0) return -1;
    for (int32_t i = 0; i < entries(); ++i) {
        if (SHCUT[static_cast<size_t>(i)].SCCUR == code) return i;
    }
    return -1;
}

// The same code may stand in several menus; this form finds the entry belonging to the given one.
int32_t SHCUT_FIND(int32_t code, MENUHANDLE menu) {
    if (code == 0) return -1;
    for (int32_t i = 0; i < entries(); ++i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        if (e.SCMENU == menu && e.SCCUR == code) return i;
    }
    return -1;
}

int32_t SHCUT_INI(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return -1;
    const std::optional<int32_t> id = decimal(text.substr(0, comma));
    const std::optional<int32_t> code = decimal(text.substr(comma + 1));
    // The file may have been edited by hand: a line the program could not have written changes nothing.
    if (!id || !code || !usable(*code)) return -1;
    // The search starts behind the last entry changed, so lines with the same id reach successive
    // entries: with one id at entries 3 and 40, the first line changes 3 and sets LLIMIT to 4, the
    // second changes 40. A line whose id occurs only before LLIMIT changes nothing.
    for (int32_t i = std::max(LLIMIT, 0); i < entries(); ++i) {
        if (SHCUT[static_cast<size_t>(i)].SCIDNT != *id) continue;
        SHCUT[static_cast<size_t>(i)].SCCUR = *code;
        LLIMIT = i + 1;
        return i;
    }
    return -1;
}

std::vector<int32_t> SHCUT_LOAD(const std::vector<std::string>& values) {
    std::vector<int32_t> changed;
    // An earlier load leaves LLIMIT behind its last match, which would hide the entries before it.
    // As the search only moves forward, the indexes returned ascend without duplicates; entries no
    // line names keep their code.
    LLIMIT = 0;
    for (const std::string& v : values) {
        const int32_t i = SHCUT_INI(v);
        if (i >= 0) changed.push_back(i);
    }
    return changed;
}

std::vector<std::string> SHCUT_SAVED() {
    std::vector<std::string> lines;
    // Table order matters: SHCUT_INI searches forward only, so lines in another order could miss
    // their entries.
    for (int32_t i = 0; i < entries(); ++i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        if (e.SCCUR != 0) lines.push_back(std::to_string(e.SCIDNT) + "," + std::to_string(e.SCCUR));
    }
    return lines;
}

}  // namespace sextant
