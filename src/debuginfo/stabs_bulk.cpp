// Bulk reads of the debuggee's sections and the patched copies of its code bytes.
// Debug thread, while the debuggee is stopped in a load event.
#include "debuginfo/stabs_bulk.h"

#include <algorithm>
#include <cstring>

namespace sextant {

namespace {

constexpr uint32_t PAGE = 0x1000;
constexpr uint32_t BLOCK = 0x10000;

// Reads pieces of `step` bytes (aligned to `step` in the debuggee) from `done` on, until one fails
// or `size` is reached; returns the new `done`.
uint64_t read_pieces(DebuggeeMemory& memory, uint32_t address, uint64_t done, uint64_t size, uint32_t step,
                     uint8_t* out) {
    while (done < size) {
        const uint64_t at = static_cast<uint64_t>(address) + done;
        const uint64_t piece = std::min<uint64_t>(step - at % step, size - done);
        if (at > UINT32_MAX || !memory.read(static_cast<uint32_t>(at), out + done, piece)) break;
        done += piece;
    }
    return done;
}

}  // namespace

size_t STABS_READ_PREFIX(DebuggeeMemory& memory, uint32_t address, uint32_t size, std::vector<uint8_t>& out,
                         uint32_t& error) {
    out.assign(size, 0);
    error = 0;
    if (size == 0) return 0;
    if (static_cast<uint64_t>(address) + size <= 0x100000000ull && memory.read(address, out.data(), size))
        return size;
    error = memory.last_error();
    // Memory is readable or not page by page: find where the readable start of the range ends.
    uint64_t done = read_pieces(memory, address, 0, size, BLOCK, out.data());
    done = read_pieces(memory, address, done, size, PAGE, out.data());
    if (done < size) {
        // Within the failing page (a host-side memory may map finer than pages).
        uint64_t ok = 0,
                 bad = std::min<uint64_t>(PAGE - (static_cast<uint64_t>(address) + done) % PAGE, size - done);
        std::vector<uint8_t> probe(static_cast<size_t>(bad));
        while (bad - ok > 1) {
            const uint64_t mid = (ok + bad) / 2;
            const uint64_t at = static_cast<uint64_t>(address) + done;
            if (at + mid <= 0x100000000ull && memory.read(static_cast<uint32_t>(at), probe.data(), mid))
                ok = mid;
            else
                bad = mid;
        }
        if (ok > 0) {
            memory.read(static_cast<uint32_t>(address + done), out.data() + done, ok);
            done += ok;
        }
    }
    return static_cast<size_t>(done);
}

CodeBytes::CodeBytes(DebuggeeMemory& memory, std::vector<Region> regions) : memory_(memory) {
    // Sections of a sound image never overlap; merge those of a corrupted one so that no byte
    // has two copies.
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b) { return a.begin < b.begin; });
    for (const Region& r : regions) {
        if (r.size == 0) continue;
        const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(r.begin) + r.size, 0x100000000ull);
        if (!regions_.empty()) {
            Region& last = regions_.back();
            const uint64_t last_end = static_cast<uint64_t>(last.begin) + last.size;
            if (r.begin < last_end) {
                last.size = static_cast<uint32_t>(std::max(last_end, end) - last.begin);
                continue;
            }
        }
        regions_.push_back({r.begin, static_cast<uint32_t>(end - r.begin)});
    }
    region_failed_.assign(regions_.size(), false);
}

CodeBytes::Chunk* CodeBytes::remember(Chunks::iterator it) {
    hit_ = {it->first, static_cast<uint32_t>(it->second.orig.size()), &it->second};
    return hit_.chunk;
}

CodeBytes::Chunk* CodeBytes::find_other(uint32_t address, uint32_t& offset) {
    auto it = chunks_.upper_bound(address);
    if (it == chunks_.begin()) return nullptr;
    --it;
    if (address - it->first >= it->second.orig.size()) return nullptr;
    offset = address - it->first;
    return remember(it);
}

CodeBytes::Chunk* CodeBytes::add(uint32_t begin, std::vector<uint8_t>&& bytes) {
    Chunk chunk;
    chunk.cur = bytes;
    chunk.orig = std::move(bytes);
    return remember(chunks_.emplace(begin, std::move(chunk)).first);
}

CodeBytes::Chunk* CodeBytes::load(uint32_t address) {
    // The section holding the address, or the gap between two sections.
    uint64_t lo = 0, hi = 0x100000000ull;
    auto next = std::upper_bound(regions_.begin(), regions_.end(), address,
                                 [](uint32_t a, const Region& r) { return a < r.begin; });
    if (next != regions_.end()) hi = next->begin;
    if (next != regions_.begin()) {
        const size_t k = static_cast<size_t>(next - regions_.begin()) - 1;
        const Region& r = regions_[k];
        const uint64_t r_end = static_cast<uint64_t>(r.begin) + r.size;
        if (address < r_end) {
            lo = r.begin, hi = r_end;
            if (!region_failed_[k]) {
                std::vector<uint8_t> bytes(r.size);
                if (memory_.read(r.begin, bytes.data(), bytes.size())) return add(r.begin, std::move(bytes));
                region_failed_[k] = true;
            }
        } else {
            lo = r_end;
        }
    }
    // The page holding the address, within the same section or gap; then the byte alone.
    const uint32_t page = address / PAGE;
    if (!failed_pages_.count(page)) {
        const uint64_t begin = std::max<uint64_t>(static_cast<uint64_t>(page) * PAGE, lo);
        const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(page) * PAGE + PAGE, hi);
        std::vector<uint8_t> bytes(static_cast<size_t>(end - begin));
        if (memory_.read(static_cast<uint32_t>(begin), bytes.data(), bytes.size()))
            return add(static_cast<uint32_t>(begin), std::move(bytes));
        failed_pages_.insert(page);
    }
    std::vector<uint8_t> one(1);
    if (memory_.read(address, one.data(), 1)) return add(address, std::move(one));
    return nullptr;
}

bool CodeBytes::original_loaded(uint32_t address, uint8_t& byte) {
    Chunk* chunk = load(address);
    if (!chunk) return false;
    uint32_t offset = 0;
    find(address, offset);
    byte = chunk->orig[offset];
    return true;
}

bool CodeBytes::write_span(Chunks::iterator first, Chunks::iterator last, uint64_t from, uint64_t to) {
    // Mostly a whole section's copy holds it all: no buffer to assemble.
    if (std::next(first) == last)
        return memory_.write_code(static_cast<uint32_t>(from), &first->second.cur[from - first->first],
                                  to - from);
    std::vector<uint8_t> buffer;
    buffer.reserve(static_cast<size_t>(to - from));
    for (auto it = first; it != last; ++it) {
        const uint64_t b = std::max<uint64_t>(from, it->first);
        const uint64_t e = std::min<uint64_t>(to, it->first + it->second.cur.size());
        if (b < e)
            buffer.insert(buffer.end(), it->second.cur.begin() + (b - it->first),
                          it->second.cur.begin() + (e - it->first));
    }
    return memory_.write_code(static_cast<uint32_t>(from), buffer.data(), buffer.size());
}

void CodeBytes::write_run(Chunks::iterator first, Chunks::iterator last) {
    // From the first changed byte of the run to its last one, as one buffer.
    uint64_t from = UINT64_MAX, to = 0;
    for (auto it = first; it != last; ++it) {
        const Chunk& c = it->second;
        for (size_t i = c.lo; i < c.hi; ++i)
            if (c.cur[i] != c.orig[i]) {
                from = std::min<uint64_t>(from, it->first + i);
                break;
            }
        for (size_t i = c.hi; i > c.lo; --i)
            if (c.cur[i - 1] != c.orig[i - 1]) {
                to = std::max<uint64_t>(to, it->first + i);
                break;
            }
    }
    if (from >= to) return;
    if (write_span(first, last, from, to)) return;
    // Refused as a whole: each changed stretch alone, as far as the debuggee takes it.
    for (auto it = first; it != last; ++it) {
        const Chunk& c = it->second;
        for (size_t i = c.lo; i < c.hi;) {
            if (c.cur[i] == c.orig[i]) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < c.hi && c.cur[j] != c.orig[j]) ++j;
            memory_.write_code(static_cast<uint32_t>(it->first + i), &c.cur[i], j - i);
            i = j;
        }
    }
}

void CodeBytes::flush() {
    auto run = chunks_.begin();
    while (run != chunks_.end()) {
        auto end = std::next(run);
        uint64_t reach = static_cast<uint64_t>(run->first) + run->second.cur.size();
        while (end != chunks_.end() && end->first == reach) {
            reach += end->second.cur.size();
            ++end;
        }
        write_run(run, end);
        run = end;
    }
}

}  // namespace sextant
