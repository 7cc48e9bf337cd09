// Source lookup through its index, and the compile information found in a data section.
#include <gtest/gtest.h>

#include "debuginfo/source_files.h"
#include "debuginfo/tables.h"
#include "engine/image_memory.h"
#include "host/synthetic_pe.h"

namespace sextant {
namespace {

// Checks two pieces of global state: the SOURCE table as CHECK_SOURCE searches it, and COMPINFO as
// COMPINFO_LOAD fills it from a data section. The lookup tests append, overwrite and drop entries
// directly and then ask again, so the answers have to follow the table as it stands. The load
// tests build a small image around chosen bytes, install it as the debuggee's memory and look at
// COMPINFO afterwards. Each fixture's SetUp resets the state it uses, since it outlives a single
// test.
class CheckSource : public ::testing::Test {
protected:
    void SetUp() override { TABLES_RESET(); }
    // SOURCENB is the last used index and is -1 for an empty table, so the first path lands at 0.
    // Callers keep the index within SRCMAX.
    void add(const std::string& path) { SOURCE[++SOURCENB] = path; }
};

TEST_F(CheckSource, FindsTheFirstExactMatchOnly) {
    EXPECT_EQ(CHECK_SOURCE("z:\\a\\prog.bas"), -1) << "an empty table";
    add("z:\\a\\prog.bas");
    add("z:\\a\\inc.bi");
    add("z:\\a\\prog.bas");
    EXPECT_EQ(CHECK_SOURCE("z:\\a\\prog.bas"), 0);
    EXPECT_EQ(CHECK_SOURCE("z:\\a\\inc.bi"), 1);
    EXPECT_EQ(CHECK_SOURCE("Z:\\a\\inc.bi"), -1) << "the comparison is case-sensitive";
    EXPECT_EQ(CHECK_SOURCE("z:\\a\\inc"), -1);
    EXPECT_EQ(CHECK_SOURCE(""), -1);
}

TEST_F(CheckSource, FollowsTheTableAsTheLoadersChangeIt) {
    add("z:\\dir\\");
    EXPECT_EQ(CHECK_SOURCE("z:\\dir\\"), 0);
    // The directory entry becomes the file entry.
    SOURCE[SOURCENB] = "z:\\dir\\m.bas";
    // Only the text of the last entry changed, not SOURCENB, so a lookup that watched the count
    // alone would still find the old path.
    EXPECT_EQ(CHECK_SOURCE("z:\\dir\\"), -1);
    EXPECT_EQ(CHECK_SOURCE("z:\\dir\\m.bas"), 0);
    // A directory entry given back, and another file taking its place.
    add("z:\\other\\");
    EXPECT_EQ(CHECK_SOURCE("z:\\other\\"), 1);
    --SOURCENB;
    // The string still lies in SOURCE[1]; only SOURCENB dropped to 0, and entries above it must
    // not be found.
    EXPECT_EQ(CHECK_SOURCE("z:\\other\\"), -1);
    add("z:\\other\\n.bas");
    EXPECT_EQ(CHECK_SOURCE("z:\\other\\n.bas"), 1);
    EXPECT_EQ(CHECK_SOURCE("z:\\other\\"), -1);
    // A new debuggee.
    TABLES_RESET();
    EXPECT_EQ(CHECK_SOURCE("z:\\dir\\m.bas"), -1);
    add("z:\\x.bas");
    EXPECT_EQ(CHECK_SOURCE("z:\\x.bas"), 0);
}

TEST_F(CheckSource, StaysRightWhenAnOlderEntryIsRewritten) {
    for (int i = 0; i < 5; ++i) add("z:\\f" + std::to_string(i) + ".bas");
    EXPECT_EQ(CHECK_SOURCE("z:\\f1.bas"), 1);
    // Neither the count nor the last entry changes here, so every found index has to be checked
    // against the entry itself.
    SOURCE[1] = "z:\\g.bas";
    EXPECT_EQ(CHECK_SOURCE("z:\\f1.bas"), -1);
    EXPECT_EQ(CHECK_SOURCE("z:\\g.bas"), 1);
}

TEST_F(CheckSource, ManySources) {
    // The bound is inclusive: with SRCMAX at 1000 this stores 1001 paths, file0 to file1000, and
    // file1001 is the first one absent.
    for (int i = 0; i <= SRCMAX; ++i) add("z:\\src\\file" + std::to_string(i) + ".bi");
    EXPECT_EQ(CHECK_SOURCE("z:\\src\\file1000.bi"), 1000);
    EXPECT_EQ(CHECK_SOURCE("z:\\src\\file0.bi"), 0);
    EXPECT_EQ(CHECK_SOURCE("z:\\src\\file1001.bi"), -1);
}

// A program image whose .data holds `data` at its start.
std::unique_ptr<ImageMemory> image_with_data(const std::vector<uint8_t>& data) {
    // The section sits at 0x1000 above base 0x400000, so the first data byte is at 0x401000, the
    // address load() passes on.
    return ImageMemory::from_bytes(testing::build_pe(0x400000, {{".data", 0x1000, data}}));
}

std::vector<uint8_t> text8(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Writes each character as its byte followed by a zero, low byte first: "AB" gives 41 00 42 00. No
// terminator is added; callers append two zero bytes where they want one.
std::vector<uint8_t> text16(const std::string& s) {
    std::vector<uint8_t> v;
    for (char c : s) v.push_back(static_cast<uint8_t>(c)), v.push_back(0);
    return v;
}

class CompInfo : public ::testing::Test {
protected:
    void SetUp() override { COMPINFO.clear(); }
    // Withdraws the pointer while the image still exists; the fixture destroys it only after
    // TearDown.
    void TearDown() override { DBGMEM_SET(nullptr); }
    void load(const std::vector<uint8_t>& data, uint32_t size = 0) {
        image = image_with_data(data);
        ASSERT_TRUE(image);
        // A second load in the same test has just freed the previous image, so the new pointer
        // must be set before anything reads.
        DBGMEM_SET(image.get());
        COMPINFO_LOAD(0x401000, size ? size : static_cast<uint32_t>(data.size()));
    }
    std::unique_ptr<ImageMemory> image;
};

const std::string INFO = "$$__COMPILINFO__$$1.10.1/2023-12-24/gas/12-22-2026 10:15:00";

TEST_F(CompInfo, FindsTheMarkedTextInEitherWidth) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::string expected;
    };
    // The narrow text keeps the whole 18-character marker. With its zero it takes 2 + 30 + 4 + 1 =
    // 37 bytes, so the wide text starts at an odd offset.
    std::vector<uint8_t> both = text8("xx" + INFO.substr(0, 30) + "8bit");
    both.push_back(0);
    const auto wide = text16("$$__COMPILINFO__$$wide");
    both.insert(both.end(), wide.begin(), wide.end());
    std::vector<uint8_t> narrow = text8("abc" + INFO);
    narrow.push_back(0);
    // A byte after the zero shows that the text ends at its terminator, not at the section's end.
    narrow.push_back('Z');
    const Case cases[] = {
        {"8-bit, zero-terminated", narrow, INFO},
        {"UTF-16 at an odd offset",
         [] {
             auto v = text8("a");
             auto w = text16(INFO);
             v.insert(v.end(), w.begin(), w.end());
             v.push_back(0), v.push_back(0);
             return v;
         }(),
         INFO},
        {"a UTF-16 text replaces an 8-bit one", both, "$$__COMPILINFO__$$wide"},
        {"the marker alone, at the very end, unterminated", text8("0123$$__COMPILINFO__$$"),
         "$$__COMPILINFO__$$"},
    };
    for (const Case& c : cases) {
        COMPINFO.clear();
        load(c.data);
        EXPECT_EQ(COMPINFO, c.expected) << c.what;
    }
}

TEST_F(CompInfo, LeavesItAsItWasWithoutAMarkerOrWhenTheReadFails) {
    COMPINFO = "before";
    load(text8("$$__COMPILINFO__$"));  // one character short
    EXPECT_EQ(COMPINFO, "before");
    load(text8("nothing here at all, just data"));
    EXPECT_EQ(COMPINFO, "before");
    // A size running past the mapped section: the read fails, the buffer stays zero.
    auto data = text8("x" + INFO);
    data.push_back(0);
    load(data, 0x5000);
    EXPECT_EQ(COMPINFO, "before");
    // Three bytes cannot hold the 18-character marker, so the search must cope with a size shorter
    // than what it looks for.
    load(data, 3);
    EXPECT_EQ(COMPINFO, "before");
}

}  // namespace
}  // namespace sextant
