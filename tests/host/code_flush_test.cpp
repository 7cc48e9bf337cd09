// Every write of code bytes into the debuggee is followed by the flush of the instruction cache
// of the same range: the breakpoint bytes of the lines, one by one and in bulk, and the loader's
// patched copy of a module's code.
#include <gtest/gtest.h>

#include <vector>

#include "debuginfo/stabs_bulk.h"
#include "debuginfo/tables.h"
#include "engine/line_dispatch.h"
#include "engine/threads.h"
#include "host/map_memory.h"

namespace sextant {
namespace {

constexpr uint32_t CODE = 0x401000;

// The memory seam, keeping the order of its writes and flushes.
class FlushMemory : public MapMemory {
public:
    struct Call {
        bool flush;
        uint32_t address;
        size_t size;
    };
    std::vector<Call> calls;
    bool write(uint32_t address, const void* data, size_t size) override {
        calls.push_back({false, address, size});
        return MapMemory::write(address, data, size);
    }

protected:
    void flush_code(uint32_t address, size_t size) override { calls.push_back({true, address, size}); }
};

// Empty when every write is followed at once by a flush of the same range.
std::string Unflushed(const std::vector<FlushMemory::Call>& calls) {
    std::string wrong;
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].flush) continue;
        const bool followed = k + 1 < calls.size() && calls[k + 1].flush &&
                              calls[k + 1].address == calls[k].address && calls[k + 1].size == calls[k].size;
        if (!followed) wrong += "write at " + std::to_string(calls[k].address) + " not flushed; ";
    }
    return wrong;
}

class CodeFlush : public ::testing::Test {
protected:
    FlushMemory memory;
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        DISPATCH_RESET();
        DBGMEM_SET(&memory);
        PROCNB = 1;
        PROC[1].NM = "main";
        PROC[1].DB = CODE;
        PROC[1].FN = CODE + 0x9000;
        PROC[1].ST = 1;
        PROC[1].NU = 1;
        // Lines close together (one span), one far away, and one in a range that cannot be read
        // whole (written byte by byte).
        for (uint32_t offset : {0x0u, 0x4u, 0x9u, 0x20u, 0x8000u}) add_line(CODE + offset);
        memory.map(CODE, 0x30);
        memory.map(CODE + 0x8000, 1);
    }
    void TearDown() override { DBGMEM_SET(nullptr); }
    void add_line(uint32_t address) {
        int32_t i = ++LINENB;
        RLINE[i] = TLINE{};
        RLINE[i].AD = address;
        RLINE[i].NU = i;
        RLINE[i].PX = 1;
        RLINE[i].SV = 0x8B;
    }
};

TEST_F(CodeFlush, LineBytesOneByOneAndInBulkAreFlushed) {
    LINE_ARM(1);
    LINE_RESTORE(1);
    LINES_ARM_ALL();
    LINES_RESTORE_ALL();
    // A library loaded again: its code read afresh, then armed.
    memory.put_value<uint8_t>(CODE + 0x8000, 0x55);
    LINES_REARM(1, LINENB);
    // A range that fails to be read as a whole: the lines one by one.
    memory.bytes.erase(CODE + 0x10);
    LINES_ARM_ALL();
    ASSERT_GE(memory.calls.size(), 12u);
    EXPECT_EQ(Unflushed(memory.calls), "");
    EXPECT_EQ(memory.bytes.at(CODE + 0x4), BREAKBYTE);
    EXPECT_EQ(RLINE[5].SV, 0x55);  // read afresh by the re-arm
}

TEST_F(CodeFlush, TheLoadersPatchedCodeIsFlushed) {
    CodeBytes code(memory, {{CODE, 0x30}, {CODE + 0x8000, 1}});
    for (int32_t i = 1; i <= LINENB; ++i) {
        uint8_t byte = 0;
        ASSERT_TRUE(code.original(RLINE[i].AD, byte));
        code.set(RLINE[i].AD, BREAKBYTE);
    }
    code.flush();
    ASSERT_FALSE(memory.calls.empty());
    EXPECT_EQ(Unflushed(memory.calls), "");
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(memory.bytes.at(RLINE[i].AD), BREAKBYTE) << i;
}

}  // namespace
}  // namespace sextant
