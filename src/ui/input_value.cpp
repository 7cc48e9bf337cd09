// The input box's numbers and ranges (see input_value.h). Window thread.
#include "ui/input_value.h"

#include "inspect/value_ranges.h"

namespace sextant {

double INPUT_NUMBER(const std::string& text) { return VAL_NUMBER(text); }

// The input box checks the types up to 32 bits; wider ones are checked by those who ask.
std::optional<TINPUTRANGE> INPUT_RANGE(int32_t type) {
    if (type < 1 || type > 8) return std::nullopt;
    const std::optional<TVALRANGE> range = VALUE_RANGE(type);
    if (!range) return std::nullopt;
    return TINPUTRANGE{range->MIN, range->MAX, range->TITLE};
}
std::string INPUT_REFUSAL(const std::string& text, int32_t type) {
    const std::optional<TINPUTRANGE> range = INPUT_RANGE(type);
    if (!range) return "";
    const double value = INPUT_NUMBER(text);
    return value < range->MIN || value > range->MAX ? range->TITLE : "";
}

}  // namespace sextant
