// What the show/expand windows, the string windows and the index boxes ask of the program's own
// windows, which live above them: the value input box, the list window of a debuggee string and
// the hover setting. The window layer installs it with the main window; without one nothing is
// asked, no list window opens and hovering opens nothing. Window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

class InspectUiLink {
public:
    virtual ~InspectUiLink() = default;
    // The input box titled `title` with `value` in its field, for an Integer: its answer, "" when
    // cancelled.
    virtual std::string ask_integer(const std::string& title, const std::string& value) = 0;
    // The list window of a debuggee string (kind 4 bytes, 5 wide) starting at `address`; false,
    // and nothing opened, while a list window is open.
    virtual bool show_string(uint8_t kind, const std::string& title, int height, uint32_t address) = 0;
    // Whether hovering over a tree item opens a show/expand window (a setting).
    virtual bool hover_on() = 0;
};

void INSPECT_UI_SET(InspectUiLink* link);
InspectUiLink* INSPECT_UI();

}  // namespace sextant
