// The host-side debuggee memory on the fixture DLL laid out away from its preferred base.
#include <gtest/gtest.h>

#include "engine/image_memory.h"
#include "host/fixture_images.h"

namespace sextant {
namespace {

// Loads one DLL twice, at its preferred base and 0x00230000 above it, and compares the two images
// byte by byte. The relocation directory is parsed here straight from the file bytes, so the
// expected fixups do not come from the loader under test. Each four-byte target must differ by
// exactly the distance between the bases, and the target map then exempts those bytes from the
// final comparison.
TEST(ImageMemory, FixtureDllAtAnotherBaseIsRelocated) {
    const auto file = testing::fixture_bytes("fixdll.dll");
    auto at_home = testing::fixture_image("fixdll.dll");
    ASSERT_TRUE(at_home);
    const uint32_t other = at_home->preferred_base() + 0x00230000;
    auto moved = testing::fixture_image("fixdll.dll", other);
    ASSERT_TRUE(moved);
    const uint32_t delta = other - at_home->preferred_base();

    // The relocation targets, read from the file's own base relocation directory.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                     static_cast<uint32_t>(file[at + 3]) << 24);
    };
    // The dword at 0x3C locates the PE signature; its 4 bytes and the 20-byte file header precede
    // the optional header.
    const uint32_t opt = u32(0x3C) + 24;
    // PE32 data directories begin 96 bytes into the optional header, 8 bytes each, so entry 5,
    // base relocations, sits at +40.
    const uint32_t reloc_rva = u32(opt + 96 + 40), reloc_size = u32(opt + 96 + 44);
    ASSERT_NE(reloc_rva, 0u) << "a DLL carries base relocations";
    std::vector<bool> target(at_home->size(), false);
    size_t targets = 0;
    for (uint32_t at = testing::file_offset_of(file, reloc_rva), end = at + reloc_size; at + 8 <= end;) {
        const uint32_t page = u32(at), block = u32(at + 4);
        ASSERT_GE(block, 8u);
        for (uint32_t e = at + 8; e < at + block; e += 2) {
            const uint32_t entry = file[e] | file[e + 1] << 8;
            // The top four bits are the type: 3 is HIGHLOW, a full 32-bit fixup, while type 0
            // entries merely pad the block.
            if (entry >> 12 != 3) continue;
            for (int i = 0; i < 4; ++i) target[page + (entry & 0xFFF) + i] = true;
            ++targets;
            uint32_t a = 0, b = 0;
            at_home->read(at_home->base() + page + (entry & 0xFFF), &a, 4);
            moved->read(moved->base() + page + (entry & 0xFFF), &b, 4);
            EXPECT_EQ(b - a, delta);
        }
        at += block;
    }
    // Without this, a directory yielding no HIGHLOW entries would let the per-target checks pass
    // without running.
    EXPECT_GT(targets, 0u);
    // Every other byte is laid out the same at both bases.
    size_t differing = 0;
    for (uint32_t rva = 0; rva < at_home->size(); ++rva)
        if (!target[rva] && *at_home->at(at_home->base() + rva) != *moved->at(moved->base() + rva))
            ++differing;
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace sextant
