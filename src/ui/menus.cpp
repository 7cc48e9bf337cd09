// The stop-reason texts, item labels and the entry choice of a relabelling. Window thread.
#include "ui/menus.h"

#include <algorithm>

#include "ui/shortcut_keys.h"

namespace sextant {

// Builds and takes apart the texts the menus and status bar show and picks shortcut entries,
// without touching a menu handle; MENU_TEXTPART cuts off the key text that MENU_LABEL joins on.
const std::array<std::string, STOPLIBEL_MAX + 1> STOPLIBEL{
    "",          "cursor",       "tempo break",      "break",      "Break var",
    "Break mem", "Halt by user", "Access violation", "New thread", "Exception",
};

std::string STOP_TEXT(int32_t stopcode) {
    if (stopcode < 0 || stopcode > STOPLIBEL_MAX) return "";
    return STOPLIBEL[static_cast<size_t>(stopcode)];
}

std::string MENU_LABEL(const std::string& text, int32_t key) {
    if (key == 0) return text;
    return text + SHCUT_TXT(key, 1);
}

std::string MENU_TEXTPART(const std::string& label) {
    const std::string text = label.substr(0, MENU_TEXTMAX);
    // With no tab, find gives npos and the whole text stays; "Step\tF8" gives "Step".
    return text.substr(0, text.find('\t'));
}

int32_t MENU_UPDATE_ENTRY(int32_t key, const std::string& text) {
    const int32_t used = std::min(std::max(SHCUTNB, 0), SHCUTMAX + 1);
    if (text.empty()) return key >= 0 && key < used ? key : -1;
    // Goes backwards so that the last entry with the id wins; a count of zero or less finds
    // nothing.
    for (int32_t i = used - 1; i >= 0; --i) {
        if (SHCUT[static_cast<size_t>(i)].SCIDNT == key) return i;
    }
    return -1;
}

}  // namespace sextant
