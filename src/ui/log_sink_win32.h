// The log sink's place on Windows: the log file in Sextant's own folder, opened through the wide
// interface so that any folder name works. Window thread, once at start-up.
#pragma once

namespace sextant {

void LOG_SINK_INIT();

}  // namespace sextant
