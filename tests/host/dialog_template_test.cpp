// The in-memory dialog template, byte by byte as the system's dialog manager reads it.
#include <gtest/gtest.h>

#include "ui/dialog_template.h"

namespace sextant {
namespace {

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

TEST(DialogTemplate, ZeroFilledAndSizedForTheTitle) {
    constexpr uint32_t POPUP = 0x80000000, TOPMOST = 0x00000008;  // WS_POPUP, WS_EX_TOPMOST
    struct Case {
        std::u16string title;
        int x, y, cx, cy;
    };
    const Case cases[] = {
        {u"abc", 1, 2, 3, 4},
        {u"", 500, 8, 330, 170},
        {u"Index selection \u00e9\u4e2d", -5, 25, 500, 250},  // any script; a position off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.size());
        const std::vector<uint8_t> block = DLG_TEMPLATE_BYTES(c.title, c.x, c.y, c.cx, c.cy, POPUP, TOPMOST);
        ASSERT_EQ(block.size(), 2 * c.title.size() + 256);
        // The head: DLGTEMPLATE's style, extended style, item count, x, y, cx, cy.
        EXPECT_EQ(U32(block, 0), POPUP);
        EXPECT_EQ(U32(block, 4), TOPMOST | 0x80u) << "a tool window";
        EXPECT_EQ(U16(block, 8), 0u) << "no controls";
        EXPECT_EQ(static_cast<int16_t>(U16(block, 10)), c.x);
        EXPECT_EQ(static_cast<int16_t>(U16(block, 12)), c.y);
        EXPECT_EQ(static_cast<int16_t>(U16(block, 14)), c.cx);
        EXPECT_EQ(static_cast<int16_t>(U16(block, 16)), c.cy);
        EXPECT_EQ(U32(block, 18), 0u) << "no menu, the default class";
        std::u16string title;
        size_t at = 22;
        for (; U16(block, at) != 0; at += 2) title += static_cast<char16_t>(U16(block, at));
        EXPECT_EQ(title, c.title);
        // Everything after the title is zero: the dialog has no font and no items to read.
        for (; at < block.size(); ++at) EXPECT_EQ(block[at], 0) << at;
    }
}

}  // namespace
}  // namespace sextant
