// The bytes of the in-memory dialog template. Window thread.
#include "ui/dialog_template.h"

namespace sextant {

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> DLG_TEMPLATE_BYTES(const std::u16string& title, int x, int y, int cx, int cy,
                                        uint32_t style, uint32_t exstyle) {
    std::vector<uint8_t> block(2 * title.size() + DLG_SPARE, 0);
    Put32(block, 0, style);
    Put32(block, 4, exstyle | DLG_EXSTYLE_TOOLWINDOW);
    Put16(block, 8, 0);  // no controls: each dialog procedure creates its own
    Put16(block, 10, static_cast<uint16_t>(x));
    Put16(block, 12, static_cast<uint16_t>(y));
    Put16(block, 14, static_cast<uint16_t>(cx));
    Put16(block, 16, static_cast<uint16_t>(cy));
    // The menu and class words stay 0; the title follows them.
    size_t at = DLG_HEADSIZE + 4;
    for (char16_t unit : title) {
        Put16(block, at, unit);
        at += 2;
    }
    return block;
}

}  // namespace sextant
