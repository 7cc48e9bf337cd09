// The stop cache over debuggee memory: calls saved, drops, writes, failing pages, limits.
#include "engine/memory_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/map_memory.h"

namespace sextant {
namespace {

// The literal addresses below rely on a page of 0x1000 bytes: 0x402000 has to be the page right
// after 0x401000.
constexpr uint32_t PAGE = MemoryCache::PAGE;

// Ignores the result of the read, so a failure shows only in the value. The seed 0xDEADBEEF would
// survive a read that left its output untouched, which is why expecting 0 on an unreadable address
// also proves the zero fill.
uint32_t u32(MemoryCache& cache, uint32_t address) {
    uint32_t value = 0xDEADBEEF;
    cache.read(address, &value, 4);
    return value;
}

TEST(MemoryCache, ARefreshOfManyValuesInFewPagesCostsOneCallPerPage) {
    MapMemory memory;
    memory.map(0x401000, 2 * PAGE);
    for (uint32_t i = 0; i < 2 * PAGE / 4; ++i) memory.put_value<uint32_t>(0x401000 + 4 * i, i * 7);
    MemoryCache cache(&memory);

    // Two refreshes of 2048 values spread over two pages, in an order that jumps between them.
    for (int refresh = 0; refresh < 2; ++refresh) {
        for (uint32_t i = 0; i < PAGE / 4; ++i) {
            ASSERT_EQ(u32(cache, 0x401000 + 4 * i), i * 7);
            // The second page starts at index PAGE / 4 = 1024, so its first value is 1024 * 7 =
            // 7168. Alternating the pages means a cache that kept only the latest one would go
            // back to the debuggee on each access.
            ASSERT_EQ(u32(cache, 0x402000 + 4 * i), (i + PAGE / 4) * 7);
        }
    }
    EXPECT_EQ(memory.reads, 2);
    EXPECT_EQ(cache.cached_pages(), 2u);
}

TEST(MemoryCache, AValueAcrossAPageBoundaryIsWhole) {
    MapMemory memory;
    memory.map(0x401000, 2 * PAGE);
    // Four bytes lie on each side of the boundary at 0x402000, so the value has to be joined from
    // two cached pages.
    memory.put_value<uint64_t>(0x401FFC, 0x1122334455667788ull);
    MemoryCache cache(&memory);
    uint64_t value = 0;
    EXPECT_TRUE(cache.read(0x401FFC, &value, 8));
    EXPECT_EQ(value, 0x1122334455667788ull);
    EXPECT_EQ(memory.reads, 2);
}

TEST(MemoryCache, ADropForcesANewReadAndShowsTheNewContents) {
    MapMemory memory;
    memory.map(0x401000, PAGE);
    memory.put_value<uint32_t>(0x401010, 5);
    MemoryCache cache(&memory);
    EXPECT_EQ(u32(cache, 0x401010), 5u);

    // Written straight into the map, behind the cache's back, so the cache cannot notice the
    // change until it is dropped.
    memory.put_value<uint32_t>(0x401010, 6);  // the debuggee ran
    EXPECT_EQ(u32(cache, 0x401010), 5u) << "the cache holds the stop's contents";
    EXPECT_EQ(memory.reads, 1);

    cache.drop();
    EXPECT_EQ(cache.cached_pages(), 0u);
    EXPECT_EQ(u32(cache, 0x401010), 6u);
    EXPECT_EQ(memory.reads, 2);
}

TEST(MemoryCache, AWriteGoesToTheDebuggeeAndIsSeenByTheNextRead) {
    MapMemory memory;
    memory.map(0x401000, PAGE);
    MemoryCache cache(&memory);
    EXPECT_EQ(u32(cache, 0x401020), 0u);
    const uint32_t value = 77;
    EXPECT_TRUE(cache.write(0x401020, &value, 4));
    EXPECT_EQ(memory.writes, 1);
    EXPECT_EQ(u32(cache, 0x401020), 77u);
    // The second call shows that a write discards the cached page instead of patching it; the
    // value then comes from the debuggee itself.
    EXPECT_EQ(memory.reads, 2);
}

TEST(MemoryCache, AFailingPageDoesNotPoisonItsNeighbours) {
    MapMemory memory;
    memory.map(0x401000, PAGE);  // 0x402000 is not mapped
    memory.map(0x403000, PAGE);
    memory.put_value<uint32_t>(0x401FFC, 11);
    memory.put_value<uint32_t>(0x403000, 33);
    MemoryCache cache(&memory);

    EXPECT_EQ(u32(cache, 0x402100), 0u);
    // The code is the one MapMemory reports, handed through by the cache.
    EXPECT_EQ(cache.last_error(), 299u);
    EXPECT_EQ(u32(cache, 0x401FFC), 11u);
    EXPECT_EQ(u32(cache, 0x403000), 33u);

    // A read across the good and the bad page fails whole, zero-filled, as the seam does.
    uint8_t across[8];
    std::memset(across, 0xAA, sizeof across);
    EXPECT_FALSE(cache.read(0x401FFC, across, 8));
    for (uint8_t b : across) EXPECT_EQ(b, 0);
    // The readable part can still be had on its own.
    std::memset(across, 0xAA, sizeof across);
    // 0x402000 - 0x401FFC leaves 4 readable bytes; the rest of the buffer is zeroed.
    EXPECT_EQ(cache.read_prefix(0x401FFC, across, 8), 4u);
    EXPECT_EQ(across[0], 11);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(across[i], 0);

    // The failure is remembered for the stop: unreadable pointers on every line cost one call.
    const int before = memory.reads;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(u32(cache, 0x402000 + 4 * i), 0u);
    EXPECT_EQ(memory.reads, before);
    // One call for each of the pages 0x401000, 0x402000 and 0x403000; the reads across the
    // boundary were served from what was already known.
    EXPECT_EQ(memory.reads, 3);
}

TEST(MemoryCache, ReadsAtTheTopOfTheAddressSpaceStopThere) {
    MapMemory memory;
    memory.map(0xFFFFF000, PAGE);
    memory.put_value<uint16_t>(0xFFFFFFFE, 0x4142);
    MemoryCache cache(&memory);
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(cache.read(0xFFFFFFFE, bytes, 4));
    EXPECT_EQ(bytes[0], 0);
    // Only 0xFFFFFFFE and 0xFFFFFFFF exist below the 32-bit limit, so the prefix is 2 bytes and
    // must not wrap round to address 0. The low byte 0x42 comes first.
    EXPECT_EQ(cache.read_prefix(0xFFFFFFFE, bytes, 4), 2u);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[1], 0x41);
    EXPECT_EQ(bytes[2], 0);
}

TEST(MemoryCache, HoldsAtMostItsPageLimit) {
    MapMemory memory;  // nothing mapped: each page costs one call and one remembered failure
    MemoryCache cache(&memory);
    for (uint32_t i = 0; i < MemoryCache::MAXPAGES + 100; ++i) u32(cache, 0x10000000 + i * PAGE);
    EXPECT_LE(cache.cached_pages(), MemoryCache::MAXPAGES);
    // With nothing mapped, a count above zero shows that remembered failures take up page slots
    // too.
    EXPECT_GT(cache.cached_pages(), 0u);
}

TEST(MemoryCache, BulkReadsGoStraightToTheDebuggee) {
    MapMemory memory;
    memory.map(0x500000, MemoryCache::DIRECT);
    // A marker in the last four bytes, to show that the tail of the bulk read arrives.
    memory.put_value<uint32_t>(0x500000 + MemoryCache::DIRECT - 4, 9);
    MemoryCache cache(&memory);
    std::vector<uint8_t> bulk(MemoryCache::DIRECT);
    EXPECT_TRUE(cache.read(0x500000, bulk.data(), bulk.size()));
    EXPECT_EQ(bulk[bulk.size() - 4], 9);
    EXPECT_EQ(memory.reads, 1);
    EXPECT_EQ(cache.cached_pages(), 0u);
    EXPECT_FALSE(cache.read(0x600000, bulk.data(), bulk.size()));
    // The buffer still held the 9 of the first read, so a zero here proves that a failed bulk read
    // clears it.
    EXPECT_EQ(bulk[bulk.size() - 4], 0);
}

TEST(MemoryCache, WithoutADebuggeeEveryReadFails) {
    MemoryCache cache;
    uint32_t value = 5;
    EXPECT_FALSE(cache.read(0x401000, &value, 4));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(cache.write(0x401000, &value, 4));
}

TEST(MemoryCache, TheStopCacheFollowsTheCurrentDebuggee) {
    MapMemory first, second;
    first.map(0x401000, PAGE);
    second.map(0x401000, PAGE);
    first.put_value<uint32_t>(0x401000, 1);
    second.put_value<uint32_t>(0x401000, 2);

    DBGMEM_SET(&first);
    // The stop cache is shared by its callers, so pages left from earlier use must go first.
    MEMCACHE_DROP();
    uint32_t value = 0;
    EXPECT_TRUE(MEMCACHE_READ(0x401000, &value, 4));
    EXPECT_EQ(value, 1u);
    DBGMEM_SET(&second);
    // No drop comes before this read: changing the debuggee alone must keep the cached 1 from
    // being returned for the same address.
    EXPECT_TRUE(MEMCACHE_READ(0x401000, &value, 4));
    EXPECT_EQ(value, 2u);
    // Also detaches the local maps before they go out of scope.
    DBGMEM_SET(nullptr);
    EXPECT_FALSE(MEMCACHE_READ(0x401000, &value, 4));
    EXPECT_EQ(value, 0u);
}

}  // namespace
}  // namespace sextant
