// The stabs loader on the fixture images built from tests/fixtures: the tables compared with
// what each fixture's .bas and compiler-form source say (support/fixture_expectations.h), and
// the image's bytes after loading.
#include <gtest/gtest.h>

#include <stdexcept>

#include "debuginfo/source_files.h"
#include "debuginfo/tables.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"
#include "support/fixture_expectations.h"

namespace sextant {
namespace {

using namespace testing;
using namespace test;

class StabsFixtures : public LoaderTest {
protected:
    // Loads fixture `name` at `base` (0: its preferred base) and keeps a pristine copy at the
    // same base to compare the bytes with.
    ImageMemory& load_fixture(const std::string& name, int32_t dllflag = 0, uint32_t base = 0) {
        images.push_back(fixture_image(name, base));
        pristine.push_back(fixture_image(name, base));
        files.push_back(fixture_bytes(name));
        EXPECT_TRUE(images.back() && pristine.back());
        if (!images.back()) throw std::runtime_error("fixture missing");
        load(*images.back(), dllflag, name);
        return *images.back();
    }

    // The newest fixture loaded, as the shared expectations see it.
    LoadedFile loaded() const { return {files.back(), images.back()->base()}; }

    // Every line of this loading saved the code byte of the file; the image differs from its
    // pristine copy exactly by a breakpoint byte on each armed line.
    void expect_bytes() {
        expect_saved_bytes(loaded());
        ImageMemory& now = *images.back();
        ImageMemory& before = *pristine.back();
        std::vector<bool> armed(now.size(), false);
        for (int32_t l = LINENBPREV + 1; l <= LINENB; ++l) {
            const uint32_t off = RLINE[l].AD - now.base();
            ASSERT_LT(off, now.size());
            EXPECT_EQ(RLINE[l].SV, *before.at(RLINE[l].AD)) << "line entry " << l;
            if (PROC[RLINE[l].PX].NU != -1) armed[off] = true;
        }
        size_t wrong = 0;
        for (uint32_t off = 0; off < now.size(); ++off) {
            const uint8_t want = armed[off] ? 0xCC : *before.at(now.base() + off);
            if (*now.at(now.base() + off) != want && ++wrong < 10)
                ADD_FAILURE() << "byte at " << std::hex << now.base() + off;
        }
        EXPECT_EQ(wrong, 0u);
    }

    std::vector<std::unique_ptr<ImageMemory>> images, pristine;
    std::vector<std::vector<uint8_t>> files;
};

TEST_F(StabsFixtures, Demo) {
    load_fixture("demo.exe");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.calls, full_follow_up(0));
    expect_demo_tables(loaded());
    expect_bytes();
    EXPECT_EQ(DBGMAIN, 0);
}

TEST_F(StabsFixtures, ProceduresOfEveryKind) {
    ImageMemory& image = load_fixture("procs.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_procs_tables(loaded());
    expect_bytes();
    // The NOP of TALLY's line 95 got no breakpoint.
    EXPECT_EQ(byte_at(image, PROC[13].DB + 15), 0x90);
}

TEST_F(StabsFixtures, RecordsEnumsArraysStringsPointers) {
    load_fixture("records.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_records_tables(loaded());
    expect_bytes();
    EXPECT_EQ(COMPINFO.rfind("$$__COMPILINFO__$$", 0), 0u) << COMPINFO;
}

TEST_F(StabsFixtures, ModulesIncludesAndAnEmptyModuleLevel) {
    ImageMemory& image = load_fixture("modules.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_modules_tables(loaded());
    expect_bytes();
    EXPECT_EQ(DBGMAIN, 0);
    // The empty module level of modempty left no procedure and no breakpoint.
    const uint32_t empty = image.base() + coff_symbol_rva(files.back(), "_fb_ctor__modempty");
    EXPECT_NE(byte_at(image, empty), 0xCC);
}

TEST_F(StabsFixtures, ADllLoadedAwayFromItsPreferredBase) {
    load_fixture("dllhost.exe");
    expect_dllhost_tables(loaded());
    expect_bytes();
    const int32_t host_lines = LINENB;

    auto probe = fixture_image("fixdll.dll");
    ASSERT_TRUE(probe);
    const uint32_t moved = probe->preferred_base() + 0x00230000;
    ImageMemory& dll = load_fixture("fixdll.dll", 1, moved);
    ASSERT_NE(dll.base(), dll.preferred_base());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.calls, full_follow_up(1));
    EXPECT_EQ(LINENBPREV, host_lines);
    expect_fixdll_tables(loaded());
    EXPECT_EQ(loaded().base, moved);
    expect_bytes();
    EXPECT_EQ(PRCBEG, 5);
}

TEST_F(StabsFixtures, Gcc12Form) {
    load_fixture("gcc12.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_gcc12_tables(loaded());
    expect_bytes();
    EXPECT_EQ(DBGMAIN, 0);
    EXPECT_EQ(GENGCC, 1);
}

TEST_F(StabsFixtures, GccLayoutOfHeadersAndLoops) {
    load_fixture("gccflow.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_gccflow_tables(loaded());
    expect_bytes();
}

TEST_F(StabsFixtures, Gcc4Form) {
    load_fixture("gcc4.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_gcc4_tables(loaded());
    expect_bytes();
    EXPECT_EQ(DBGMAIN, 0);
}

}  // namespace
}  // namespace sextant
