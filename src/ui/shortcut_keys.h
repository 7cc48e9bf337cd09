// Shortcut keys: the code of a key with its modifiers, the text shown for a code and back, the table
// SHCUT of every menu item's shortcut with the conflict check and lookup, and the saved shortcuts of
// the settings file. The menu layout the table is built from is in shortcut_table.cpp. Window thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sextant {

// Key code: the virtual key in the low 12 bits, plus each modifier held.
constexpr int32_t SHCUT_KEYMASK = 0xFFF;
constexpr int32_t SHCUT_CTRL = 0xF000;
constexpr int32_t SHCUT_ALT = 0xF0000;
constexpr int32_t SHCUT_SHIFT = 0xF00000;

// Virtual keys of the Windows interface that shortcuts use.
constexpr int32_t SX_VK_RETURN = 13;
constexpr int32_t SX_VK_SHIFT = 16;
constexpr int32_t SX_VK_DELETE = 46;
constexpr int32_t SX_VK_0 = 48;
constexpr int32_t SX_VK_1 = 49;
constexpr int32_t SX_VK_A = 65;
constexpr int32_t SX_VK_Y = 89;
constexpr int32_t SX_VK_Z = 90;
constexpr int32_t SX_VK_F1 = 112;
constexpr int32_t SX_VK_F9 = 120;
constexpr int32_t SX_VK_F10 = 121;
constexpr int32_t SX_VK_F12 = 123;

// The code of virtual key `vk` pressed with the modifiers given.
int32_t SHCUT_CODE(int32_t vk, bool ctrl, bool alt, bool shift);

// The parts of a code, as the settings dialog shows them in its boxes.
struct TSHCUTPARTS {
    bool SHIFT = false;
    bool ALT = false;
    bool CTRL = false;
    int32_t KEY = 0;  // virtual key
};
TSHCUTPARTS SHCUT_PARTS(int32_t code);

// The text of a code: "" for 0; mode 0 the key alone, mode 1 a tab and the modifiers before it (menu
// labels), any other mode the modifiers before it. A key that cannot be a shortcut gives "Error".
std::string SHCUT_TXT(int32_t code, int32_t mode);
// The code of a text SHCUT_TXT gives (modifiers in any order, an optional leading tab); "" gives 0;
// no value for a text that names no usable key.
std::optional<int32_t> SHCUT_CODEOF(std::string_view text);

// Opaque handle of a menu of the window layer.
using MENUHANDLE = std::uintptr_t;

struct TSHCUT {
    int32_t SCCUR = 0;      // current key code, 0 = no shortcut
    MENUHANDLE SCMENU = 0;  // menu holding the item
    int32_t SCIDNT = 0;     // command id of the item
};

constexpr int32_t SHCUTMAX = 130;  // highest index of SHCUT
extern std::array<TSHCUT, SHCUTMAX + 1> SHCUT;
extern int32_t SHCUTNB;  // entries in use, SHCUT[0..SHCUTNB - 1]
extern int32_t LLIMIT;   // entry from which the next saved shortcut is searched

// Empties the table (before the menus are built).
void SHCUT_CLEAR();
// The table part of appending a menu item: one entry with the item's default key. False when the
// table is full; the first refusal tells the user.
bool SHCUT_ADD(MENUHANDLE menu, int32_t id, int32_t key);

// The entry other than `index` that already uses `code`, or -1 (always -1 for code 0).
int32_t SHCUT_CONFLICT(int32_t index, int32_t code);
// 1 when another entry already uses the code, after telling the user which (menu_text gives the text
// of an entry's menu item); else 0.
int32_t SHCUT_CHECK(int32_t index, int32_t code, const std::function<std::string(int32_t entry)>& menu_text);
// The first entry, in table order, whose code is `code`; with a menu, among that menu's entries only.
// -1 when none (always for code 0).
int32_t SHCUT_FIND(int32_t code);
int32_t SHCUT_FIND(int32_t code, MENUHANDLE menu);

// Applies one saved shortcut, the text after "[SCK]=": "id,code". Returns the entry changed, whose
// menu label the caller rewrites, or -1 when nothing changed.
int32_t SHCUT_INI(std::string_view text);
// Applies all saved shortcuts of the settings file in their order, from the first entry on; returns
// the entries changed.
std::vector<int32_t> SHCUT_LOAD(const std::vector<std::string>& values);
// What the settings file keeps after "[SCK]=": one "id,code" per entry with a shortcut, in table order.
std::vector<std::string> SHCUT_SAVED();

// The pop-up menus of the main window and the items they are built from, in creation order.
enum class MENUID : uint8_t {
    MENUEDIT,
    MENUEDIT2,
    MENUVAR,
    MENUVAR2,
    MENUVAR3,
    MENUVAR4,
    MENUVAR5,
    MENUWATCH,
    MENUPROC,
    MENUTHREAD,
    MENUTOOLS,
};

enum class MENUITEMKIND : uint8_t {
    OPTION,  // an item with a table entry (MENU_OPTION)
    PLAIN,   // an item without one
    SEPARATOR,
    SUBMENU,  // the header of submenu SUB in MENU; its items follow
};

struct TMENUITEM {
    MENUID MENU = MENUID::MENUEDIT;
    MENUITEMKIND KIND = MENUITEMKIND::OPTION;
    int32_t ID = 0;  // command id; 0 for separators and submenu headers
    const char* TEXT = "";
    int32_t KEY = 0;                // default key code
    MENUID SUB = MENUID::MENUEDIT;  // the submenu a SUBMENU header opens
};

// Every item of the pop-up menus, menu after menu, submenu items after their header.
const std::vector<TMENUITEM>& MENU_LAYOUT();
// Fills the table with the default key of every OPTION item, in layout order.
void SHCUT_DEFAULTS(const std::function<MENUHANDLE(MENUID)>& handle_of);

}  // namespace sextant
