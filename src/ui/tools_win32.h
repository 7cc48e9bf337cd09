// The tools of the tools menu: the user's editor started on the program's sources, a Windows error
// code translated, a number converted, the help opened in the system's web browser. Window thread.
#pragma once

#include <cstdint>

namespace sextant {

void IDE_LAUNCH();  // "Launch IDE" (F10)
void WINMSG();      // "Translate Win Message"
void DECHEXBIN();   // "Bin/Dec/Hex"
// "Help" (F1) with mode 0; mode -1 at shut-down lets go of what the help holds.
void HELP_MANAGE(int32_t mode);

}  // namespace sextant
