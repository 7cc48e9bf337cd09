// A PE32 file laid out in memory as the system loader maps it, for host tests and tools.
// Any thread, one at a time.
#include "engine/image_memory.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace sextant {

namespace {

// An offset past the end reads as 0 instead of failing, so parse_headers can fetch fields a short
// file does not hold; a zero then fails its check or counts as absent.
uint32_t get16(const std::vector<uint8_t>& f, size_t at) {
    return at + 2 <= f.size() ? static_cast<uint32_t>(f[at] | f[at + 1] << 8) : 0;
}

uint32_t get32(const std::vector<uint8_t>& f, size_t at) {
    if (at + 4 > f.size()) return 0;
    return static_cast<uint32_t>(f[at]) | static_cast<uint32_t>(f[at + 1]) << 8 |
           static_cast<uint32_t>(f[at + 2]) << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

// Works in 64 bits so that rounding up a sum near 4 GB does not wrap. With alignment 0x1000,
// 0x1234 becomes 0x2000 and 0x2000 stays as it is.
uint64_t align_up(uint64_t value, uint32_t alignment) {
    if (alignment == 0) return value;
    return (value + alignment - 1) / alignment * alignment;
}

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// The fields of the headers the layout needs.
struct Headers {
    uint32_t sections_at = 0;  // file offset of the section table
    uint32_t nsections = 0;
    uint32_t image_base = 0;
    uint32_t section_alignment = 0;
    uint32_t image_size = 0;
    uint32_t headers_size = 0;
    uint32_t reloc_rva = 0;
    uint32_t reloc_size = 0;
};

bool parse_headers(const std::vector<uint8_t>& f, Headers& h, std::string* error) {
    if (f.size() < 0x40 || f[0] != 'M' || f[1] != 'Z') return fail(error, "not an MZ executable");
    const uint32_t pe = get32(f, 0x3C);
    // 24 bytes are the signature and the file header, 96 the PE32 optional header up to its data
    // directories. The sum is widened because pe comes from the file and could wrap in 32 bits.
    // Past this test only the directories and the section table can still lie outside the file.
    if (static_cast<uint64_t>(pe) + 24 + 96 > f.size() || std::memcmp(&f[pe], "PE\0\0", 4) != 0)
        return fail(error, "no PE signature");
    if (get16(f, pe + 24) != 0x10B) return fail(error, "not a PE32 image");
    h.nsections = get16(f, pe + 6);
    // The section table follows the optional header, whose size is read at pe + 20: with pe = 0x80
    // and a size of 0xE0 it starts at 0x178.
    h.sections_at = pe + 24 + get16(f, pe + 20);
    h.image_base = get32(f, pe + 0x34);
    h.section_alignment = get32(f, pe + 24 + 32);
    h.image_size = get32(f, pe + 24 + 56);
    h.headers_size = get32(f, pe + 24 + 60);
    if (get32(f, pe + 24 + 92) > 5) {  // NumberOfRvaAndSizes: the base relocation directory is the 6th
        h.reloc_rva = get32(f, pe + 24 + 96 + 5 * 8);
        h.reloc_size = get32(f, pe + 24 + 96 + 5 * 8 + 4);
    }
    if (h.image_size == 0 || h.image_size > ImageMemory::MAX_IMAGE_SIZE) return fail(error, "bad image size");
    // A power of two has a single bit set, which the mask clears: 0x1000 & 0xFFF is 0, while
    // 0x3000 & 0x2FFF leaves 0x2000 and is refused.
    if (h.section_alignment == 0 || (h.section_alignment & (h.section_alignment - 1)) != 0)
        return fail(error, "bad section alignment");
    return true;
}

}  // namespace

std::unique_ptr<ImageMemory> ImageMemory::from_file(const std::string& path, uint32_t base,
                                                    std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // Tested before the buffer is allocated; tellg gives -1 when the length cannot be found.
    if (length < 0 || length > static_cast<std::streamoff>(MAX_IMAGE_SIZE)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    std::vector<uint8_t> file(static_cast<size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), length);
    return from_bytes(file, base, error);
}

std::unique_ptr<ImageMemory> ImageMemory::from_bytes(const std::vector<uint8_t>& f, uint32_t base,
                                                     std::string* error) {
    Headers h;
    if (!parse_headers(f, h, error)) return nullptr;
    std::unique_ptr<ImageMemory> m(new ImageMemory());
    m->preferred_base_ = h.image_base;
    m->base_ = base ? base : h.image_base;
    // An image that ends exactly at 4 GB is accepted. offset_of and at rely on this limit: an
    // address below the base wraps to an offset that is past the image.
    if (static_cast<uint64_t>(m->base_) + h.image_size > 0x100000000ull) {
        fail(error, "image does not fit below 4 GB at this base");
        return nullptr;
    }
    // The zeros stay wherever the file supplies nothing: gaps between sections and the tail of a
    // section longer than its raw data.
    m->bytes_.assign(h.image_size, 0);

    const uint64_t headers_end =
        std::min<uint64_t>(align_up(h.headers_size, h.section_alignment), h.image_size);
    std::copy_n(f.begin(), std::min<uint64_t>({h.headers_size, headers_end, f.size()}), m->bytes_.begin());
    m->map(0, static_cast<uint32_t>(headers_end));

    for (uint32_t k = 0; k < h.nsections; ++k) {
        const uint64_t at = static_cast<uint64_t>(h.sections_at) + 40ull * k;
        // A section table cut short by the end of the file ends the layout of sections without an
        // error; those before it stay mapped.
        if (at + 40 > f.size()) break;
        const uint32_t vsize = get32(f, at + 8), rva = get32(f, at + 12);
        const uint32_t raw_size = get32(f, at + 16), raw_at = get32(f, at + 20);
        const uint32_t span = vsize ? vsize : raw_size;
        if (rva >= h.image_size || span == 0) continue;
        const uint64_t end = std::min<uint64_t>(
            align_up(static_cast<uint64_t>(rva) + span, h.section_alignment), h.image_size);
        // Only the bytes within the section's span are copied, yet whole alignment units are
        // mapped. With rva 0x1000, vsize 0x450, raw_size 0x600 and alignment 0x1000, 0x450 bytes
        // are copied and 0x1000 to 0x2000 becomes readable.
        uint64_t copy = std::min<uint64_t>({raw_size, span, end - rva});
        if (raw_at >= f.size()) copy = 0;
        copy = std::min<uint64_t>(copy, f.size() - std::min<uint64_t>(raw_at, f.size()));
        std::copy_n(f.begin() + raw_at, copy, m->bytes_.begin() + rva);
        m->map(rva, static_cast<uint32_t>(end));
    }

    // Base relocations, as the loader applies them when the image is not at its preferred base.
    const uint32_t delta = m->base_ - h.image_base;
    if (delta != 0 && h.reloc_rva != 0) {
        // The blocks are read from the laid-out bytes, since reloc_rva is an offset in the image
        // and not in the file; the sections must therefore be copied first.
        uint64_t at = h.reloc_rva;
        const uint64_t end =
            std::min<uint64_t>(static_cast<uint64_t>(h.reloc_rva) + h.reloc_size, h.image_size);
        while (at + 8 <= end) {
            uint32_t page = 0, block = 0;
            std::memcpy(&page, &m->bytes_[at], 4);
            std::memcpy(&block, &m->bytes_[at + 4], 4);
            // A block counts its own 8-byte header in its size. A smaller value, such as 0 in zero
            // padding, would keep the loop from advancing past the header.
            if (block < 8) break;
            for (uint64_t e = at + 8; e + 2 <= std::min<uint64_t>(at + block, end); e += 2) {
                // The top 4 bits are the type, the low 12 the offset in the page: entry 0x3124
                // with page 0x5000 patches the four bytes at 0x5124. Type 0 entries are padding
                // and are skipped.
                const uint32_t entry = m->bytes_[e] | m->bytes_[e + 1] << 8;
                const uint64_t target = static_cast<uint64_t>(page) + (entry & 0xFFF);
                if ((entry >> 12) != 3 || target + 4 > h.image_size) continue;  // 3: HIGHLOW
                uint32_t value = 0;
                std::memcpy(&value, &m->bytes_[target], 4);
                // Unsigned wrapping also serves a move downwards: from 0x10000000 to 0x400000
                // delta is 0xF0400000, and 0x10001234 becomes 0x00401234.
                value += delta;
                std::memcpy(&m->bytes_[target], &value, 4);
            }
            at += block;
        }
    }
    return m;
}

// Absorbs the ranges that overlap or touch the new one, which keeps ranges_ sorted, disjoint and
// not touching. Adding 0x1000 to 0x2000 after 0 to 0x1000 leaves the single range 0 to 0x2000.
void ImageMemory::map(uint32_t begin, uint32_t end) {
    if (begin >= end) return;
    std::vector<Range> merged;
    Range added{begin, end};
    for (const Range& r : ranges_) {
        if (r.end < added.begin || r.begin > added.end) {
            merged.push_back(r);
        } else {
            added.begin = std::min(added.begin, r.begin);
            added.end = std::max(added.end, r.end);
        }
    }
    merged.push_back(added);
    std::sort(merged.begin(), merged.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
    ranges_ = std::move(merged);
}

// Cuts the exact bytes, without rounding to pages. Removing 0x1000 to 0x2000 from a range 0 to
// 0x3000 leaves two pieces, one on each side. The contents stay in bytes_, still reachable through
// at().
void ImageMemory::unmap(uint32_t address, uint32_t size) {
    const uint64_t lo = address - base_;  // wraps to a large value below the base: nothing to remove
    const uint64_t hi = std::min<uint64_t>(lo + size, bytes_.size());
    if (lo >= hi) return;
    std::vector<Range> kept;
    for (const Range& r : ranges_) {
        if (r.end <= lo || r.begin >= hi) {
            kept.push_back(r);
            continue;
        }
        if (r.begin < lo) kept.push_back({r.begin, static_cast<uint32_t>(lo)});
        if (r.end > hi) kept.push_back({static_cast<uint32_t>(hi), r.end});
    }
    ranges_ = std::move(kept);
}

bool ImageMemory::offset_of(uint32_t address, size_t size, uint32_t& offset) const {
    const uint32_t lo = address - base_;
    // The size is compared with the room left after lo, so a huge size cannot overflow the sum
    // used below.
    if (lo >= bytes_.size() || size > bytes_.size() - lo) return false;
    // One range must hold the whole request. This is enough because map joins touching ranges, so
    // a request across two adjacent sections still finds a single range.
    for (const Range& r : ranges_)
        if (lo >= r.begin && lo + size <= r.end) {
            offset = lo;
            return true;
        }
    return false;
}

bool ImageMemory::mapped(uint32_t address, size_t size) const {
    uint32_t offset = 0;
    return offset_of(address, size, offset);
}

// Checks the image's bounds only and ignores ranges_, so it also reaches bytes that read and write
// refuse.
uint8_t* ImageMemory::at(uint32_t address) {
    const uint32_t lo = address - base_;
    return lo < bytes_.size() ? &bytes_[lo] : nullptr;
}

// All or nothing: a request that is partly unmapped clears the whole output and copies no readable
// part. Failed calls are counted too, and a later success does not reset last_error_.
bool ImageMemory::read(uint32_t address, void* out, size_t size) {
    ++read_calls_;
    uint32_t offset = 0;
    if (!offset_of(address, size, offset)) {
        if (size) std::memset(out, 0, size);
        last_error_ = PARTIAL_COPY;
        return false;
    }
    if (size) std::memcpy(out, &bytes_[offset], size);
    return true;
}

// A refused write changes no byte, even when part of its range is mapped.
bool ImageMemory::write(uint32_t address, const void* data, size_t size) {
    ++write_calls_;
    uint32_t offset = 0;
    if (!offset_of(address, size, offset)) {
        last_error_ = PARTIAL_COPY;
        return false;
    }
    if (size) std::memcpy(&bytes_[offset], data, size);
    return true;
}

}  // namespace sextant
