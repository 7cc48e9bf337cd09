// Builders of small PE32 images and stab sections in memory, for tests and fuzzers that need an
// image with exactly the records they are about.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sextant::testing {

struct SyntheticSection {
    std::string name;  // up to 8 characters, as in the section table
    uint32_t rva = 0;
    std::vector<uint8_t> data;
    uint32_t vsize = 0;  // 0: the data size
};

inline void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t SYN_SECTION_ALIGN = 0x1000;
constexpr uint32_t SYN_FILE_ALIGN = 0x200;

inline uint32_t syn_align(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// A PE32 image file (machine i386, 224-byte optional header) holding the given sections.
// `reloc_rva`/`reloc_size` fill the base relocation directory when not 0.
inline std::vector<uint8_t> build_pe(uint32_t image_base, const std::vector<SyntheticSection>& sections,
                                     uint32_t reloc_rva = 0, uint32_t reloc_size = 0) {
    const uint32_t pe = 0x40;
    const uint32_t table = pe + 24 + 224;
    const uint32_t headers = syn_align(table + 40 * static_cast<uint32_t>(sections.size()), SYN_FILE_ALIGN);
    uint32_t raw = headers;
    uint32_t image_end = SYN_SECTION_ALIGN;
    std::vector<uint32_t> raw_at;
    for (const SyntheticSection& s : sections) {
        raw_at.push_back(raw);
        raw += syn_align(static_cast<uint32_t>(s.data.size()), SYN_FILE_ALIGN);
        const uint32_t vs = s.vsize ? s.vsize : static_cast<uint32_t>(s.data.size());
        image_end = std::max(image_end, syn_align(s.rva + std::max<uint32_t>(vs, 1), SYN_SECTION_ALIGN));
    }
    std::vector<uint8_t> f(raw, 0);
    f[0] = 'M', f[1] = 'Z';
    put32(f, 0x3C, pe);
    std::memcpy(&f[pe], "PE\0\0", 4);
    put16(f, pe + 4, 0x14C);
    put16(f, pe + 6, static_cast<uint32_t>(sections.size()));
    put16(f, pe + 20, 224);
    put16(f, pe + 22, 0x0102);
    const uint32_t opt = pe + 24;
    put16(f, opt, 0x10B);
    put32(f, opt + 28, image_base);
    put32(f, opt + 32, SYN_SECTION_ALIGN);
    put32(f, opt + 36, SYN_FILE_ALIGN);
    put32(f, opt + 56, image_end);
    put32(f, opt + 60, headers);
    put32(f, opt + 92, 16);
    put32(f, opt + 96 + 5 * 8, reloc_rva);
    put32(f, opt + 96 + 5 * 8 + 4, reloc_size);
    for (size_t k = 0; k < sections.size(); ++k) {
        const SyntheticSection& s = sections[k];
        const uint32_t at = table + 40 * static_cast<uint32_t>(k);
        std::memcpy(&f[at], s.name.data(), std::min<size_t>(8, s.name.size()));
        put32(f, at + 8, s.vsize ? s.vsize : static_cast<uint32_t>(s.data.size()));
        put32(f, at + 12, s.rva);
        put32(f, at + 16, syn_align(static_cast<uint32_t>(s.data.size()), SYN_FILE_ALIGN));
        put32(f, at + 20, raw_at[k]);
        if (!s.data.empty()) std::memcpy(&f[raw_at[k]], s.data.data(), s.data.size());
    }
    return f;
}

// One stab record as written by the assembler: type, other, description, value, string.
struct StabRecord {
    uint8_t type = 0;
    uint8_t other = 0;
    uint16_t desc = 0;
    uint32_t value = 0;
    std::string text;  // empty: no string (offset 0)
};

// The .stab and .stabstr sections of a list of records, with the header record the linker
// writes first (the string table starts with an empty string).
struct StabSections {
    std::vector<uint8_t> stab;
    std::vector<uint8_t> stabstr;
};

inline StabSections build_stabs(const std::vector<StabRecord>& records) {
    StabSections s;
    s.stabstr.push_back(0);
    s.stab.assign(12 * (records.size() + 1), 0);
    put16(s.stab, 6, static_cast<uint32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const StabRecord& r = records[i];
        const size_t at = 12 * (i + 1);
        uint32_t offset = 0;
        if (!r.text.empty()) {
            offset = static_cast<uint32_t>(s.stabstr.size());
            s.stabstr.insert(s.stabstr.end(), r.text.begin(), r.text.end());
            s.stabstr.push_back(0);
        }
        put32(s.stab, at, offset);
        s.stab[at + 4] = r.type;
        s.stab[at + 5] = r.other;
        put16(s.stab, at + 6, r.desc);
        put32(s.stab, at + 8, r.value);
    }
    put32(s.stab, 8, static_cast<uint32_t>(s.stabstr.size()));
    return s;
}

}  // namespace sextant::testing
