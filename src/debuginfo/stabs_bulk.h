// Bulk access to the debuggee for the stabs loader: whole sections read in one call, and the
// code bytes of the lines kept in copies that are patched and written back in few calls.
// Debug thread, while the debuggee is stopped in a load event.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/debuggee_memory.h"

namespace sextant {

// Reads `size` bytes at `address` into `out` in one call. When that fails, reads as much of the
// range from its start as can be read and returns that length (the rest stays zero); `error`
// then holds the error number of the failed read.
size_t STABS_READ_PREFIX(DebuggeeMemory& memory, uint32_t address, uint32_t size, std::vector<uint8_t>& out,
                         uint32_t& error);

// The code bytes under the lines of one image. A byte is read with the whole section holding it
// (one call per section), the breakpoint bytes are patched into the copy, and flush() writes each
// patched stretch back in one call. The original bytes stay known, so the byte saved for a line is
// always the code byte, whatever was patched there before.
class CodeBytes {
public:
    struct Region {
        uint32_t begin;
        uint32_t size;
    };

    // `regions`: the image's sections, each read whole on its first use.
    CodeBytes(DebuggeeMemory& memory, std::vector<Region> regions);

    // The byte the image holds at `address` before any patch; false when it cannot be read.
    // Called for every line: the common case stays inline.
    bool original(uint32_t address, uint8_t& byte) {
        uint32_t offset = 0;
        const Chunk* chunk = find(address, offset);
        if (!chunk) return original_loaded(address, byte);
        byte = chunk->orig[offset];
        return true;
    }
    // What the debuggee will hold at `address` once flushed; the byte must have been read.
    void set(uint32_t address, uint8_t byte) {
        uint32_t offset = 0;
        Chunk* chunk = find(address, offset);
        if (!chunk) return;
        chunk->cur[offset] = byte;
        chunk->lo = std::min<size_t>(chunk->lo, offset);
        chunk->hi = std::max<size_t>(chunk->hi, offset + 1);
    }
    // Writes every changed stretch back; once, when the loading ends.
    void flush();

private:
    struct Chunk {
        std::vector<uint8_t> orig;
        std::vector<uint8_t> cur;
        size_t lo = SIZE_MAX;  // first and one past the last changed offset
        size_t hi = 0;
    };
    using Chunks = std::map<uint32_t, Chunk>;

    // The lines come in address order: most lookups fall in the chunk of the one before.
    Chunk* find(uint32_t address, uint32_t& offset) {
        offset = address - hit_.begin;
        return offset < hit_.size ? hit_.chunk : find_other(address, offset);
    }
    Chunk* find_other(uint32_t address, uint32_t& offset);
    bool original_loaded(uint32_t address, uint8_t& byte);  // original() of a byte not read yet
    Chunk* load(uint32_t address);
    Chunk* remember(Chunks::iterator it);
    Chunk* add(uint32_t begin, std::vector<uint8_t>&& bytes);
    void write_run(Chunks::iterator first, Chunks::iterator last);
    // Writes [from, to) of the run's copies in one call; false when the debuggee refused it.
    bool write_span(Chunks::iterator first, Chunks::iterator last, uint64_t from, uint64_t to);

    DebuggeeMemory& memory_;
    std::vector<Region> regions_;  // sorted, disjoint
    std::vector<bool> region_failed_;
    std::set<uint32_t> failed_pages_;
    Chunks chunks_;  // map nodes stay put: hit_ may point into them
    struct Hit {
        uint32_t begin = 0;
        uint32_t size = 0;  // 0 = no chunk
        Chunk* chunk = nullptr;
    } hit_;
};

}  // namespace sextant
