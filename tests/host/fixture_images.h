// Access to the fixture images built by the Windows build, for host tests that lay them out.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/image_memory.h"

namespace sextant::testing {

inline std::string fixture_path(const std::string& name) {
    return std::string(SEXTANT_FIXTURE_DIR) + "/" + name;
}

inline std::vector<uint8_t> fixture_bytes(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The fixture laid out at `base` (0: its preferred base); fails the test when it is missing.
inline std::unique_ptr<ImageMemory> fixture_image(const std::string& name, uint32_t base = 0) {
    std::string error;
    auto image = ImageMemory::from_file(fixture_path(name), base, &error);
    EXPECT_TRUE(image) << name << ": " << error << " (the Windows build makes the fixtures: make win)";
    return image;
}

// File offset of the byte that the image maps at `rva`, or 0 when no section holds it.
inline uint32_t file_offset_of(const std::vector<uint8_t>& f, uint32_t rva) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 |
                                     static_cast<uint32_t>(f[at + 3]) << 24);
    };
    const uint32_t pe = u32(0x3C);
    const uint32_t n = f[pe + 6] | f[pe + 7] << 8;
    const uint32_t table = pe + 24 + (f[pe + 20] | f[pe + 21] << 8);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t at = table + 40 * k;
        const uint32_t va = u32(at + 12), raw = u32(at + 16), ptr = u32(at + 20);
        if (rva >= va && rva < va + raw) return ptr + (rva - va);
    }
    return 0;
}

// The RVA of a symbol in the image's COFF symbol table (kept by the linker in unstripped
// images), or 0 when there is none of that name.
inline uint32_t coff_symbol_rva(const std::vector<uint8_t>& f, const std::string& name) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 |
                                     static_cast<uint32_t>(f[at + 3]) << 24);
    };
    const uint32_t pe = u32(0x3C);
    const uint32_t table = u32(pe + 12), count = u32(pe + 16);
    const uint32_t sections = pe + 24 + (f[pe + 20] | f[pe + 21] << 8);
    const size_t strings = table + 18ull * count;
    if (table == 0 || strings > f.size()) return 0;
    for (uint32_t i = 0; i < count; i += 1 + f[table + 18 * i + 17]) {
        const size_t at = table + 18ull * i;
        std::string sym;
        if (u32(at) == 0) {
            for (size_t p = strings + u32(at + 4); p < f.size() && f[p]; ++p)
                sym.push_back(static_cast<char>(f[p]));
        } else {
            for (size_t p = at; p < at + 8 && f[p]; ++p) sym.push_back(static_cast<char>(f[p]));
        }
        const int section = static_cast<int16_t>(f[at + 12] | f[at + 13] << 8);
        if (sym == name && section > 0) return u32(sections + 40 * (section - 1) + 12) + u32(at + 8);
    }
    return 0;
}

}  // namespace sextant::testing
