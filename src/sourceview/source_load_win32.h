// Loading the debuggee's sources into their panes and tabs, the compile information shown on request,
// and saving the text of the pane shown. Window thread (the loaders reach LOAD_SOURCES through the
// view, which hands it to the window thread).
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// Loads SOURCE[N]..SOURCE[SOURCENB]: N = 0 for the program image (then the first source is shown
// and the first line of main fixed), the first index a library added otherwise.
void LOAD_SOURCES(int32_t N);
// The compile information of the program, or how to add it.
void COMPINFO_SH();
// Writes the text of the pane shown to DBGSRC, in the encoding the file was loaded with. The text
// goes to a new file beside it that then replaces the source, so a failed write leaves the source as
// it was. False (after a message) when the file could not be written.
bool SAVE_SOURCE();
// Reads the file of pane `index` into it again, as loading does, highlighted when that is on; returns
// the file's size, -1 when it cannot be opened. A file over SOURCEMAXSIZE bytes leaves the pane empty.
int64_t SOURCE_RELOAD(int32_t index, const std::string& path);

}  // namespace sextant
