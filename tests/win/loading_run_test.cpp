// The loading as sextant-symbols does it, checked inside the debuggee while it is stopped on its
// first line: every recorded line armed in memory, its saved byte the byte of the image file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/loading_run_win32.h"
#include "win/fixture_paths.h"

namespace sextant::test {
namespace {

// The byte of the image file that is mapped at `address` when the image sits at `base`; -1 when
// the address is not backed by the file.
class ImageFile {
public:
    explicit ImageFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int byte_at(uint32_t base, uint32_t address) const {
        uint32_t lfanew = u32(0x3C);
        uint16_t count = u16(lfanew + 6), optional_size = u16(lfanew + 20);
        uint32_t rva = address - base;
        for (uint32_t k = 0; k < count; ++k) {
            size_t at = lfanew + 24 + optional_size + 40 * k;
            uint32_t va = u32(at + 12), raw_size = u32(at + 16), raw = u32(at + 20);
            if (rva >= va && rva - va < raw_size && raw + (rva - va) < bytes_.size())
                return static_cast<uint8_t>(bytes_[raw + (rva - va)]);
        }
        return -1;
    }

private:
    uint32_t u32(size_t at) const {
        uint32_t v = 0;
        if (at + 4 <= bytes_.size()) std::memcpy(&v, &bytes_[at], 4);
        return v;
    }
    uint16_t u16(size_t at) const {
        uint16_t v = 0;
        if (at + 2 <= bytes_.size()) std::memcpy(&v, &bytes_[at], 2);
        return v;
    }
    std::vector<char> bytes_;
};

class LoadingRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
    }
    void TearDown() override { TABLES_RESET(); }
};

TEST_P(LoadingRunTest, StopsOnTheFirstLineWithEveryLineArmed) {
    const std::string path = FIXTURE_PATH(GetParam());
    LoadingRun run;
    ASSERT_TRUE(run.start(path, "\"" + path + "\"").ok);
    ASSERT_EQ(run.run(), LoadingRun::Stop::first_line);
    ASSERT_GT(LINENB, 0);
    ASSERT_GT(PROCNB, 0);
    EXPECT_EQ(run.image_base, 0x400000u);
    EXPECT_GT(run.load_ms, 0.0);
    // The libraries of the system carry no lines: none is kept.
    EXPECT_EQ(DLLNB, 0);

    // The first line reached is a procedure's entry: main's, or the module-level code another
    // module runs before it.
    bool at_entry = false;
    for (int32_t p = 1; p <= PROCNB; ++p) at_entry = at_entry || run.stop_address == PROC[p].DB;
    EXPECT_TRUE(at_entry) << std::hex << run.stop_address;

    // Every line holds the breakpoint byte, but those of compiler-generated procedures, which hold
    // their own byte again; the saved byte is the file's.
    ImageFile image(path);
    for (int32_t i = 1; i <= LINENB; ++i) {
        uint8_t live = 0;
        ASSERT_TRUE(DEBUGGEE_READ(RLINE[i].AD, &live, 1).ok) << "line " << i;
        const int file_byte = image.byte_at(run.image_base, RLINE[i].AD);
        const bool disarmed = PROC[RLINE[i].PX].NU == -1;
        EXPECT_EQ(int(live), disarmed ? file_byte : 0xCC)
            << "line " << i << " at " << std::hex << RLINE[i].AD;
        EXPECT_EQ(int(RLINE[i].SV), file_byte) << "line " << i << " at " << std::hex << RLINE[i].AD;
    }

    // Ending the run ends the debuggee and lets go of its handle.
    run.end();
    EXPECT_FALSE(DBGHAND.valid());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LoadingRunTest,
                         ::testing::Values("demo.exe", "dllhost.exe", "procs.exe", "records.exe",
                                           "modules.exe", "gcc12.exe", "gcc4.exe", "gccflow.exe"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace sextant::test
