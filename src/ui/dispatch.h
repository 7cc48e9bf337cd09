// The texts and small decisions of the main window's command dispatch: the closing question, the
// names a drop accepts, the menu of the recent executables, the restart test, the about box.
// Portable; window thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/command_ids.h"

namespace sextant {

// The closing question: a warning while a debuggee runs, a reminder when the notes hold at least
// 5 characters, then "Quit debugger ?".
extern const char* const CLOSE_CAPTION;  // "END OF  SEXTANT"
std::string CLOSE_TEXT(bool running, size_t notes_chars);

// Whether a dropped name is started: its last four characters, lowered, are ".exe" or ".bas".
bool DRAG_ACCEPTS(const std::string& name);

// The pop-up menu of the recent executables: one item per non-empty slot with id CMD_LASTEXE + slot, a
// separator after the item of slot 0.
struct TLASTEXEITEM {
    int32_t ID = 0;
    std::string PATH;
    bool SEPARATOR_AFTER = false;
};
std::vector<TLASTEXEITEM> LASTEXE_ITEMS(const std::array<std::string, 10>& savexe);

// The restart keeps the loaded sources when the executable is the one chosen before and its file
// time stamp has not changed since.
bool RESTART_UNCHANGED(double exedate, double filedate);

// The "About" box.
extern const char* const ABOUT_CAPTION;  // "SEXTANT (1.07-32bit) "
std::string ABOUT_TEXT();
extern const char* const ABOUT_PAGE;  // the discussion page opened on yes

// "Show fast run timer".
std::string FASTTIMER_MESSAGE(double fasttimer);

}  // namespace sextant
