// The settings dialog's decisions on the values of its controls. Portable; window thread.
#include "ui/settings_dialog.h"

#include <cmath>

#include "ui/input_value.h"

namespace sextant {

namespace {

// Converts between what the settings controls show and the values the settings hold. SETTINGS_LOG
// and SETTINGS_LOG_RADIO are inverses and must change together.
constexpr int32_t AUTOSTEP_MIN = 50;
constexpr int32_t AUTOSTEP_MAX = 10000;

}  // namespace

int32_t SETTINGS_AUTOSTEP(const std::string& text) {
    // The fraction is cut before the limits are tested: "49.9" becomes 49 and then 50, "120.7"
    // gives 120.
    const double value = std::trunc(INPUT_NUMBER(text));
    if (!(value >= AUTOSTEP_MIN)) return AUTOSTEP_MIN;  // also a value that is no number
    if (value > AUTOSTEP_MAX) return AUTOSTEP_MAX;
    return static_cast<int32_t>(value);
}

uint8_t SETTINGS_TRACE(bool procedures, bool lines) {
    if (!procedures) return 0;
    // Bit 1 stands for procedures and bit 2 for lines, so both together give 3.
    return lines ? 3 : 1;
}

uint8_t SETTINGS_LOG(const bool (&checked)[4]) {
    // Indexed by button: the fourth, "None", stores 0.
    static constexpr uint8_t values[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i)
        if (checked[i]) return values[i];
    return 0;
}

int SETTINGS_LOG_RADIO(uint8_t flaglog) {
    switch (flaglog) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        default:
            return 3;
    }
}

std::string SETTINGS_FONT_TEXT(const std::string& name, int32_t size) {
    return "Change font\r" + name + "/" + std::to_string(size);
}

std::string SETTINGS_HGLT_TEXT(int32_t hgltflag) {
    return hgltflag == -1 ? "No HgLt keywords" : "HighLight keywords";
}

}  // namespace sextant
