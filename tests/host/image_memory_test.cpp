// The host-side debuggee memory: PE32 layout, mapped ranges, relocation, on synthetic images and
// on the fixture executables.
#include <gtest/gtest.h>

#include "engine/image_memory.h"
#include "host/fixture_images.h"
#include "host/synthetic_pe.h"

namespace sextant {
namespace {

using testing::build_pe;
using testing::SyntheticSection;

// Checks how ImageMemory turns PE file bytes into an addressable image. Most tests build a small
// PE with build_pe, sometimes patch header fields by offset, load it through from_bytes and then
// probe it with read, write and at. Between them they cover layout, unmapped gaps, call counting,
// relocation and refused files; the last test compares a real executable with its own file bytes.
// The offsets used for patching assume that build_pe puts the PE signature at 0x40.
std::vector<uint8_t> bytes_of(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(static_cast<uint8_t>(b));
    return v;
}

TEST(ImageMemory, LaysOutHeadersAndSectionsAtThePreferredBase) {
    const auto file = build_pe(0x400000, {{".text", 0x1000, bytes_of({0x55, 0x89, 0xE5, 0xC3})},
                                          {".data", 0x3000, bytes_of({1, 2, 3}), 0x1800}});
    auto m = ImageMemory::from_bytes(file);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->base(), 0x400000u);
    EXPECT_EQ(m->preferred_base(), 0x400000u);

    uint8_t mz[2] = {};
    ASSERT_TRUE(m->read(0x400000, mz, 2));
    EXPECT_EQ(mz[0], 'M');
    uint8_t code[4] = {};
    ASSERT_TRUE(m->read(0x401000, code, 4));
    EXPECT_EQ(code[0], 0x55);
    EXPECT_EQ(code[3], 0xC3);

    // The data section is mapped over its virtual size, rounded to the section alignment, and
    // zero past its file data.
    uint8_t tail[4] = {9, 9, 9, 9};
    // The virtual size 0x1800 rounds up to 0x2000, so these are the last four mapped bytes of
    // .data; the 9s show that the read really stores zeros.
    ASSERT_TRUE(m->read(0x403000 + 0x1FFC, tail, 4));
    EXPECT_EQ(tail[0] | tail[1] | tail[2] | tail[3], 0);

    // The gap between the two sections and the space past the image are not mapped.
    uint8_t gap[4] = {7, 7, 7, 7};
    EXPECT_FALSE(m->read(0x402000, gap, 4));
    EXPECT_EQ(gap[0] | gap[1] | gap[2] | gap[3], 0) << "a failed read leaves the buffer zero-filled";
    EXPECT_EQ(m->last_error(), ImageMemory::PARTIAL_COPY);
    // Two of the four bytes lie in .text and two in the gap; a partly mapped range fails as a
    // whole.
    EXPECT_FALSE(m->read(0x401FFE, gap, 4)) << "a read running off the end of a section";
    // 0xFFFFFFFE + 4 wraps to 2 in 32 bits, so an end computed without care would look smaller
    // than the start.
    EXPECT_FALSE(m->read(0xFFFFFFFE, gap, 4)) << "a read wrapping around the address space";
    EXPECT_FALSE(m->read(0x3FFFFF, gap, 1));
}

TEST(ImageMemory, WritesOnlyInsideMappedRangesAndCountsCalls) {
    auto m = ImageMemory::from_bytes(build_pe(0x10000000, {{".text", 0x1000, bytes_of({0x90, 0x90})}}));
    ASSERT_TRUE(m);
    const uint8_t cc = 0xCC;
    EXPECT_TRUE(m->write(0x10001001, &cc, 1));
    EXPECT_EQ(*m->at(0x10001001), 0xCC);
    EXPECT_FALSE(m->write(0x10002000, &cc, 1));
    // The refused write counts too: the counter tracks calls, not successes.
    EXPECT_EQ(m->write_calls(), 2u);

    // Unmapping works on single bytes here: the neighbour at 0x10001001 stays readable and keeps
    // the 0xCC written before.
    m->unmap(0x10001000, 1);
    uint8_t b = 0;
    EXPECT_FALSE(m->read(0x10001000, &b, 1));
    EXPECT_TRUE(m->read(0x10001001, &b, 1));
    EXPECT_EQ(b, 0xCC);
    EXPECT_FALSE(m->write(0x10001000, &cc, 1));
    EXPECT_EQ(m->read_calls(), 2u);
}

TEST(ImageMemory, AppliesBaseRelocationsAtAnotherBase) {
    // One HIGHLOW relocation at .text+4 and one padding entry.
    std::vector<uint8_t> reloc(12, 0);
    testing::put32(reloc, 0, 0x1000);
    // The block size includes its own header: 8 bytes plus two 2-byte entries gives 12.
    testing::put32(reloc, 4, 12);
    // Type 3 in the top four bits and page offset 4 below them, which names RVA 0x1004.
    testing::put16(reloc, 8, 0x3000 | 4);
    testing::put16(reloc, 10, 0);
    // Bytes 4 to 7 hold 0x00402000 in little-endian order, an absolute address inside the image at
    // its preferred base.
    std::vector<uint8_t> text = bytes_of({0xA1, 0, 0, 0, 0x00, 0x20, 0x40, 0x00});
    const auto file = build_pe(0x400000, {{".text", 0x1000, text}, {".reloc", 0x2000, reloc}}, 0x2000, 12);

    auto same = ImageMemory::from_bytes(file);
    ASSERT_TRUE(same);
    uint32_t value = 0;
    ASSERT_TRUE(same->read(0x401004, &value, 4));
    EXPECT_EQ(value, 0x402000u);

    auto moved = ImageMemory::from_bytes(file, 0x10000000);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->preferred_base(), 0x400000u);
    ASSERT_TRUE(moved->read(0x10001004, &value, 4));
    // The base moved by 0x10000000 - 0x400000 = 0xFC00000, and 0x402000 + 0xFC00000 = 0x10002000.
    EXPECT_EQ(value, 0x10002000u);
    uint8_t first = 0;
    ASSERT_TRUE(moved->read(0x10001000, &first, 1));
    EXPECT_EQ(first, 0xA1) << "bytes that no relocation names stay as in the file";
}

// Each refused file is a valid image with one header field spoiled, or no PE at all, and must give
// both a null result and an error text. A bad section, by contrast, does not make the load fail.
TEST(ImageMemory, RefusesWhatIsNotALoadablePe32) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> pe32plus = build_pe(0x400000, {{".text", 0x1000, bytes_of({0xC3})}});
    // The optional header starts 24 bytes after the signature, and its first word is the magic;
    // 0x20B marks PE32+.
    testing::put16(pe32plus, 0x40 + 24, 0x20B);
    std::vector<uint8_t> huge = build_pe(0x400000, {{".text", 0x1000, bytes_of({0xC3})}});
    // Offset 56 in the optional header is SizeOfImage, here almost the whole 4 GB address space.
    testing::put32(huge, 0x40 + 24 + 56, 0xFFFFF000);
    std::vector<uint8_t> bad_lfanew = build_pe(0x400000, {{".text", 0x1000, bytes_of({0xC3})}});
    // An offset this close to the 32-bit limit also wraps when header sizes are added: 0xFFFFFFF0
    // + 24 gives 8.
    testing::put32(bad_lfanew, 0x3C, 0xFFFFFFF0);
    const Case cases[] = {
        {"empty", {}},
        {"not MZ", std::vector<uint8_t>(512, 0)},
        {"PE32+", pe32plus},
        {"absurd image size", huge},
        {"signature offset outside the file", bad_lfanew},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageMemory::from_bytes(c.file, 0, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Sections pointing outside the file or the image are laid out as far as they exist.
    std::vector<uint8_t> wild =
        build_pe(0x400000, {{".text", 0x1000, bytes_of({0xC3})}, {".bad", 0x2000, bytes_of({1})}});
    // The section table follows the 224-byte optional header; skipping one 40-byte entry reaches
    // .bad, where +20 is the raw data pointer and +16 the raw size.
    testing::put32(wild, 0x40 + 24 + 224 + 40 + 20, 0x7FFFFFF0);  // raw data far past the end of file
    testing::put32(wild, 0x40 + 24 + 224 + 40 + 16, 0x7FFFFFF0);
    auto m = ImageMemory::from_bytes(wild);
    ASSERT_TRUE(m);
    // Starts nonzero, so the check for 0 below proves the section was mapped and zero-filled.
    uint8_t b = 1;
    EXPECT_TRUE(m->read(0x402000, &b, 1));
    EXPECT_EQ(b, 0);
}

TEST(ImageMemory, FixtureProgramMatchesItsFileSectionBySection) {
    const auto file = testing::fixture_bytes("demo.exe");
    auto m = testing::fixture_image("demo.exe");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->base(), 0x400000u);
    const uint32_t text_rva = 0x1000;
    // The section's place in the file differs from its RVA, so the address must be translated
    // before comparing; 0 is taken as not found.
    const uint32_t at = testing::file_offset_of(file, text_rva);
    ASSERT_NE(at, 0u);
    std::vector<uint8_t> code(0x200);
    ASSERT_TRUE(m->read(0x400000 + text_rva, code.data(), code.size()));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), file.begin() + at));
}

}  // namespace
}  // namespace sextant
