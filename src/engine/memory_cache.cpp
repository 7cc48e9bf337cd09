// The stop cache over the debuggee's memory: pages filled on first use, failures remembered for
// the stop as well, so a garbage pointer shown on every line costs one call, not one per line.
// Window thread and debug thread, under the cache's lock.
#include "engine/memory_cache.h"

#include <algorithm>
#include <cstring>

namespace sextant {

void MemoryCache::set_source(DebuggeeMemory* source) {
    std::lock_guard<std::mutex> guard(lock_);
    if (source == source_) return;
    source_ = source;
    pages_.clear();
    last_error_ = 0;
}

// Memory protection is kept per page on Windows (and Wine), so a page is read whole or not at all.
const MemoryCache::Page& MemoryCache::page_locked(uint32_t number) {
    auto found = pages_.find(number);
    if (found != pages_.end()) return found->second;
    if (pages_.size() >= MAXPAGES) pages_.clear();
    Page page;
    auto bytes = std::make_unique<std::array<uint8_t, PAGE>>();
    if (source_ != nullptr && source_->read(number * PAGE, bytes->data(), PAGE)) {
        page.bytes = std::move(bytes);
    } else {
        page.error = source_ != nullptr ? source_->last_error() : 0;
    }
    return pages_.emplace(number, std::move(page)).first->second;
}

// Copies from the pages while they are readable; returns the bytes copied. Nothing lies beyond
// the last address of the 32-bit space.
size_t MemoryCache::copy_locked(uint32_t address, uint8_t* out, size_t size) {
    uint64_t at = address;
    size_t copied = 0;
    while (copied < size && at <= UINT32_MAX) {
        const uint32_t offset = static_cast<uint32_t>(at % PAGE);
        const size_t chunk = std::min<size_t>(size - copied, PAGE - offset);
        const Page& page = page_locked(static_cast<uint32_t>(at / PAGE));
        if (!page.bytes) {
            last_error_ = page.error;
            break;
        }
        std::memcpy(out + copied, page.bytes->data() + offset, chunk);
        copied += chunk;
        at += chunk;
    }
    return copied;
}

bool MemoryCache::read(uint32_t address, void* out, size_t size) {
    if (size == 0) return true;
    std::lock_guard<std::mutex> guard(lock_);
    if (size >= DIRECT) {
        if (source_ != nullptr && source_->read(address, out, size)) return true;
        std::memset(out, 0, size);
        last_error_ = source_ != nullptr ? source_->last_error() : 0;
        return false;
    }
    if (copy_locked(address, static_cast<uint8_t*>(out), size) == size) return true;
    std::memset(out, 0, size);
    return false;
}

size_t MemoryCache::read_prefix(uint32_t address, void* out, size_t size) {
    std::lock_guard<std::mutex> guard(lock_);
    uint8_t* bytes = static_cast<uint8_t*>(out);
    const size_t copied = copy_locked(address, bytes, size);
    std::memset(bytes + copied, 0, size - copied);
    return copied;
}

bool MemoryCache::write(uint32_t address, const void* data, size_t size) {
    std::lock_guard<std::mutex> guard(lock_);
    pages_.clear();
    if (source_ == nullptr) return false;
    // A value written may land in code (an edit in the dump): the cache of the range is flushed too.
    const bool done = source_->write_code(address, data, size);
    if (!done) last_error_ = source_->last_error();
    return done;
}

uint32_t MemoryCache::last_error() const {
    std::lock_guard<std::mutex> guard(lock_);
    return last_error_;
}

void MemoryCache::drop() {
    std::lock_guard<std::mutex> guard(lock_);
    pages_.clear();
}

size_t MemoryCache::cached_pages() const {
    std::lock_guard<std::mutex> guard(lock_);
    return pages_.size();
}

MemoryCache& MEMCACHE() {
    static MemoryCache cache;
    cache.set_source(DBGMEM());
    return cache;
}

void MEMCACHE_DROP() { MEMCACHE().drop(); }

bool MEMCACHE_READ(uint32_t address, void* out, size_t size) { return MEMCACHE().read(address, out, size); }

size_t MEMCACHE_READ_PREFIX(uint32_t address, void* out, size_t size) {
    return MEMCACHE().read_prefix(address, out, size);
}

}  // namespace sextant
