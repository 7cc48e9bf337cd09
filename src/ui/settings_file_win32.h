// The settings file on disk: sextant.ini read while the main window is built and written when it is
// destroyed, the previous file kept as sextantsav.ini. Window thread.
#pragma once

#include <string>

namespace sextant {

// Folder of the settings file; empty means Sextant's own folder (a test process points it elsewhere).
extern std::string INI_FOLDER;
std::string INI_PATH();      // the folder + "\sextant.ini"
std::string INI_SAVEPATH();  // the folder + "\sextantsav.ini"

// Reads the settings file if there is one and applies it to the main window, which is not shown yet.
void INI_READ();
// Writes every setting and the main window's rectangle. The text goes to a new file first, which then
// takes the place of sextant.ini, the old file becoming sextantsav.ini: a failed write leaves both
// files as they were and says so.
void INI_WRITE();

}  // namespace sextant
