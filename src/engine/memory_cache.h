// A read cache over the debuggee's memory that lives for one stop: whole pages, filled on first use,
// dropped at every resume and after every write. The window thread and the debug thread both read
// through it while the debuggee is stopped; a lock keeps its own state sound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/debuggee_memory.h"

namespace sextant {

class MemoryCache : public DebuggeeMemory {
public:
    static constexpr uint32_t PAGE = 4096;
    // Beyond this many pages the cache starts afresh, so a refresh that touches memory all over
    // the address space never holds more than 4 MB.
    static constexpr size_t MAXPAGES = 1024;
    // Reads of this size or more go straight to the source: bulk copies gain nothing from pages.
    static constexpr size_t DIRECT = 16 * PAGE;

    explicit MemoryCache(DebuggeeMemory* source = nullptr) : source_(source) {}

    // A new source (another debuggee, or none) drops everything cached from the old one.
    void set_source(DebuggeeMemory* source);

    // All or nothing, as the seam: false and `out` zero-filled when any byte is unreadable.
    bool read(uint32_t address, void* out, size_t size) override;
    // Copies the readable bytes from `address` on, up to the first unreadable page, and returns
    // their count; the rest of `out` is zero-filled. Texts near the end of a mapping use it.
    size_t read_prefix(uint32_t address, void* out, size_t size);
    // Passes the write to the source and drops the cache: the bytes written may be cached.
    bool write(uint32_t address, const void* data, size_t size) override;
    uint32_t last_error() const override;

    void drop();
    size_t cached_pages() const;

private:
    struct Page {
        std::unique_ptr<std::array<uint8_t, PAGE>> bytes;  // null: the page could not be read
        uint32_t error = 0;                                // the source's error when it failed
    };

    const Page& page_locked(uint32_t number);
    size_t copy_locked(uint32_t address, uint8_t* out, size_t size);

    DebuggeeMemory* source_;
    std::unordered_map<uint32_t, Page> pages_;
    uint32_t last_error_ = 0;
    mutable std::mutex lock_;
};

// The cache of the current stop, reading from `DBGMEM()`; it follows a change of debuggee itself.
MemoryCache& MEMCACHE();
// Called by the engine at every resume of the debuggee and after every write into it.
void MEMCACHE_DROP();
// Shorthands for MEMCACHE().read / read_prefix.
bool MEMCACHE_READ(uint32_t address, void* out, size_t size);
size_t MEMCACHE_READ_PREFIX(uint32_t address, void* out, size_t size);

}  // namespace sextant
