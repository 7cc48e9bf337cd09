// The ten most recent executables with their arguments, saved watches and saved breakpoints (slot 0
// the current one), and their move-to-front when an executable is chosen. Portable; written on the
// window thread (and on the debug thread by an attach), read by the settings file and the restores.
#pragma once

#include <array>
#include <string>

namespace sextant {

constexpr int EXESLOTS = 10;      // SAVEXE[0..9]
constexpr int WTCHEXESLOTS = 20;  // WTCHEXE[i][0..19]
constexpr int BRKEXESLOTS = 11;   // BRKEXE[i][0..10], entries 1..10 used

extern std::array<std::string, EXESLOTS> SAVEXE;  // "" marks a free slot
extern std::array<std::string, EXESLOTS> CMDEXE;  // arguments of the executable of the same slot
extern std::array<std::array<std::string, WTCHEXESLOTS>, EXESLOTS> WTCHEXE;
extern std::array<std::array<std::string, BRKEXESLOTS>, EXESLOTS> BRKEXE;

// Brings `exe` to slot 0 with its arguments, watches and breakpoints, the slots before it one
// down. A new executable pushes every slot down, the tenth is dropped, and slot 0 starts empty.
void EXE_SAV_SLOTS(const std::string& exe);

// Records the chosen executable whose file time stamp is `stamp`: every watch is deleted unless
// the restart keeps them for an unchanged file; EXEDATE = stamp; the slots moved; the arguments
// given (if any) replace those of slot 0; the restart tooltip and the window title name it.
void EXE_SAV_STAMP(const std::string& exe, const std::string& arguments, double stamp);

}  // namespace sextant
