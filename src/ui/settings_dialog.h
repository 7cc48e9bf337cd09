// The decisions of the settings dialog that need no window: the delay taken from its field, the
// trace flags from its two boxes, the log output from its radio buttons, and the texts of the
// buttons that show a setting. Portable; window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The automatic-step delay typed: its integer value, raised to 50 and lowered to 10000; a text
// that is no number gives 50.
int32_t SETTINGS_AUTOSTEP(const std::string& text);
// FLAGTRACE from "Trace proc On" and "Trace line On": lines are traced only with procedures.
uint8_t SETTINGS_TRACE(bool procedures, bool lines);
// FLAGLOG from the log radio buttons in the order "Screen", "File ", "Screen/file", "None": the
// first one checked (none checked gives 0).
uint8_t SETTINGS_LOG(const bool (&checked)[4]);
// The radio button (0..3, same order) that shows a FLAGLOG value.
int SETTINGS_LOG_RADIO(uint8_t flaglog);

// The font button: "Change font\r" + name + "/" + size.
std::string SETTINGS_FONT_TEXT(const std::string& name, int32_t size);
// The highlighting button: "No HgLt keywords" while highlighting is on, "HighLight keywords" while
// it is off.
std::string SETTINGS_HGLT_TEXT(int32_t hgltflag);

}  // namespace sextant
