// The log file inside the main window: shown as an extra source tab after the loaded sources,
// hidden again, deleted. Window thread (tools menu).
#pragma once

namespace sextant {

// Loads the log file into the first pane after the loaded sources and shows it ("Show log file");
// a log tab shown before is replaced.
void LOG_SHOW();
// Removes the log tab and shows the last source again ("Hide log file").
void LOG_HIDE();
// Closes the log file, keeping the console, and deletes it ("Delete log file").
void LOG_DELETE();

}  // namespace sextant
