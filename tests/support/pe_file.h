// Reading a PE32 file's own bytes, for tests that compare the tables with the file: where a
// mapped address lies in the file, where the linker put a symbol, where the image wants to load.
// Portable, no Windows headers.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sextant::test {

// The whole file at `path`; empty when it cannot be read.
inline std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline uint32_t pe_u32(const std::vector<uint8_t>& f, size_t at) {
    return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 |
                                 static_cast<uint32_t>(f[at + 3]) << 24);
}

// File offset of the byte that the image maps at `rva`, or 0 when no section holds it.
inline uint32_t file_offset_of(const std::vector<uint8_t>& f, uint32_t rva) {
    const uint32_t pe = pe_u32(f, 0x3C);
    const uint32_t n = f[pe + 6] | f[pe + 7] << 8;
    const uint32_t table = pe + 24 + (f[pe + 20] | f[pe + 21] << 8);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t at = table + 40 * k;
        const uint32_t va = pe_u32(f, at + 12), raw = pe_u32(f, at + 16), ptr = pe_u32(f, at + 20);
        if (rva >= va && rva < va + raw) return ptr + (rva - va);
    }
    return 0;
}

// The RVA of a symbol in the image's COFF symbol table (kept by the linker in unstripped
// images), or 0 when there is none of that name.
inline uint32_t coff_symbol_rva(const std::vector<uint8_t>& f, const std::string& name) {
    const uint32_t pe = pe_u32(f, 0x3C);
    const uint32_t table = pe_u32(f, pe + 12), count = pe_u32(f, pe + 16);
    const uint32_t sections = pe + 24 + (f[pe + 20] | f[pe + 21] << 8);
    const size_t strings = table + 18ull * count;
    if (table == 0 || strings > f.size()) return 0;
    for (uint32_t i = 0; i < count; i += 1 + f[table + 18 * i + 17]) {
        const size_t at = table + 18ull * i;
        std::string sym;
        if (pe_u32(f, at) == 0) {
            for (size_t p = strings + pe_u32(f, at + 4); p < f.size() && f[p]; ++p)
                sym.push_back(static_cast<char>(f[p]));
        } else {
            for (size_t p = at; p < at + 8 && f[p]; ++p) sym.push_back(static_cast<char>(f[p]));
        }
        const int section = static_cast<int16_t>(f[at + 12] | f[at + 13] << 8);
        if (sym == name && section > 0)
            return pe_u32(f, sections + 40 * (section - 1) + 12) + pe_u32(f, at + 8);
    }
    return 0;
}

// The base the image asks for in its optional header (ImageBase of a PE32).
inline uint32_t preferred_base_of(const std::vector<uint8_t>& f) {
    return pe_u32(f, pe_u32(f, 0x3C) + 24 + 28);
}

}  // namespace sextant::test
