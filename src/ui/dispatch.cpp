// The texts and small decisions of the command dispatch. Window thread.
#include "ui/dispatch.h"

#include "ui/toolbar_state.h"

namespace sextant {

const char* const CLOSE_CAPTION = "END OF  SEXTANT";
const char* const ABOUT_CAPTION = "SEXTANT (1.07-32bit) ";
const char* const ABOUT_PAGE = "https://www.freebasic.net/forum/";

namespace {
// Notes of 4 characters bring no reminder in CLOSE_TEXT, notes of 5 do.
constexpr size_t NOTES_REMINDER_CHARS = 5;
}

std::string CLOSE_TEXT(bool running, size_t notes_chars) {
    std::string text;
    if (running) text += "CAUTION PROGRAM STILL RUNNING.\n\n";
    if (notes_chars >= NOTES_REMINDER_CHARS) text += "Don't forget to copy your notes.\n\n";
    return text + "\n" + "Quit debugger ?";
}

// Compares the last four characters with ASCII letters lowered, so "A.EXE" passes. Shorter names
// are refused first, as the subtraction for substr would wrap around.
bool DRAG_ACCEPTS(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext == ".exe" || ext == ".bas";
}

// Empty slots are skipped but ids still follow the slot: with only slots 0 and 2 filled the ids
// are 1200 and 1202, so id minus CMD_LASTEXE gives the slot back. Only slot 0 sets the last
// member.
std::vector<TLASTEXEITEM> LASTEXE_ITEMS(const std::array<std::string, 10>& savexe) {
    std::vector<TLASTEXEITEM> items;
    for (size_t i = 0; i < savexe.size(); ++i) {
        if (savexe[i].empty()) continue;
        items.push_back({CMD_LASTEXE + static_cast<int32_t>(i), savexe[i], i == 0});
    }
    return items;
}

// An exedate of 0 never counts as unchanged, even against a filedate of 0; otherwise the two must
// match exactly.
bool RESTART_UNCHANGED(double exedate, double filedate) { return exedate != 0 && exedate == filedate; }

std::string ABOUT_TEXT() {
    return std::string(
               "Sextant, a source-level debugger for FreeBASIC programs on 32- and 64-bit Windows\r\n") +
           "Version 1.07 (32bit), December 2026\r\n" + "By the Sextant developers\r\n\r\n" +
           "Open the discussion page on the web ?";
}

std::string FASTTIMER_MESSAGE(double fasttimer) { return "Elapsed Time : " + FASTTIMER_TEXT(fasttimer); }

}  // namespace sextant
