// The portable part of the pop-up menus: the stop-reason texts of the status bar, the labels of
// the items with their shortcut, and which shortcut entry a relabelling uses. The menus themselves
// are in menus_win32.h. Window thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sextant {

// Stop reasons, indexed by STOPCODE (0..20; 10..20 unassigned, empty).
constexpr int32_t STOPLIBEL_MAX = 20;
extern const std::array<std::string, STOPLIBEL_MAX + 1> STOPLIBEL;
// STOPLIBEL[stopcode], "" for a code outside the table.
std::string STOP_TEXT(int32_t stopcode);

// Positions of the submenu headers that MENU_ENABLE grays by position.
constexpr int32_t MENUPOS_ASMDATA = 30;       // "ASM data" in MENUEDIT
constexpr int32_t MENUPOS_SETWATCHED = 0;     // "Set watched" in MENUVAR
constexpr int32_t MENUPOS_ARRAYTRACKING = 4;  // "Array tracking" in MENUVAR

// The label of an item: its text, then a tab and the key text when it has a shortcut.
std::string MENU_LABEL(const std::string& text, int32_t key);
// The text part of a label as MENU_GETTXT returns it: at most 99 characters, cut at the first tab.
constexpr size_t MENU_TEXTMAX = 99;
std::string MENU_TEXTPART(const std::string& label);

// The shortcut entry MENU_UPDATE(key, text) relabels: with a text, `key` is a command id and the
// entry is the last one with that id; without, `key` is the entry index. -1 when there is none.
int32_t MENU_UPDATE_ENTRY(int32_t key, const std::string& text);

}  // namespace sextant
