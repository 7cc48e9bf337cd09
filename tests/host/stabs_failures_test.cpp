// The stabs loader when things go wrong: no debug information, memory that cannot be read,
// full tables, and corrupted images (truncated sections, unterminated strings, headers pointing
// anywhere, absurd counts).
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

constexpr uint32_t TEXT = SYN_BASE + SYN_TEXT;
const char* const NO_INFO_TEXT =
    "Compile again with option -g\nAnd in case of GCC 4 add also '-Wc -gstabs+' or '-Wc -gdwarf-2'";

// A module with one procedure of `lines` lines (line k at offset 4k).
std::vector<StabRecord> one_procedure(int lines, const std::string& name = "P:F7") {
    std::vector<StabRecord> r = {so("Z:\\p\\"), so("m.bas"), fun(name, 1, 0)};
    for (int k = 0; k < lines; ++k) r.push_back(sline(static_cast<uint16_t>(k + 1), 4 * k));
    r.push_back(rbrac(4 * lines));
    r.push_back(fun_end(4 * lines + 4));
    r.push_back(so_end());
    return r;
}

class StabsFailures : public LoaderTest {
protected:
    uint32_t section_rva(ImageMemory& image, const char* name) {
        uint32_t lfanew = 0;
        image.read(image.base() + 0x3C, &lfanew, 4);
        uint16_t n = 0;
        image.read(image.base() + lfanew + 6, &n, 2);
        for (uint32_t k = 0; k < n; ++k) {
            char nm[9] = {};
            uint32_t va = 0;
            image.read(image.base() + lfanew + 0xF8 + 40 * k, nm, 8);
            image.read(image.base() + lfanew + 0xF8 + 40 * k + 12, &va, 4);
            if (std::string(nm) == name) return va;
        }
        ADD_FAILURE() << "no section " << name;
        return 0;
    }
    void expect_one_message(const std::string& caption, const std::string& text) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, caption);
        EXPECT_EQ(messages.shown[0].text, text);
    }
};

TEST_F(StabsFailures, WithoutStabsTheProgramIsToldAndADllIsSkippedQuietly) {
    StabImageSpec spec;
    spec.with_stabs = false;
    // A long-named section, as DWARF's are: with no .stab the image is one for the DWARF loader,
    // which loads nothing here.
    spec.before = {{"/4", 0, std::vector<uint8_t>(32, 1)}};
    auto image = stab_image(spec);
    load(*image);
    expect_one_message("NO information for Debugging", NO_INFO_TEXT);
    EXPECT_TRUE(messages.shown[0].flags & SX_MB_TOPMOST);
    EXPECT_EQ(view.calls, std::vector<std::string>{"status0:Loading debug data"}) << "no follow-up steps";

    messages.shown.clear();
    load(*image, 1, "x.dll");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LINENB, 0);
    EXPECT_EQ(view.calls, std::vector<std::string>{"status0:Loading debug data"});
}

TEST_F(StabsFailures, DwarfOfABasicSourceIsToldApartFromTheRuntimesOwn) {
    // The names one after the other, each ended by a zero, between zeros.
    auto section = [](const std::vector<std::string>& names) {
        std::vector<uint8_t> bytes(16, 0);
        for (const std::string& n : names) {
            bytes.insert(bytes.end(), n.begin(), n.end());
            bytes.push_back(0);
        }
        bytes.resize(bytes.size() + 16, 0);
        return bytes;
    };
    struct Case {
        std::vector<std::string> names;  // the file names in a long-named section
        bool basic;
    } cases[] = {
        {{"crtexe.c", "gccmain.c"}, false},
        {{"Z:\\work\\prog.bas"}, true},
        {{"crtexe.c", "PROG.BAS"}, true},
        // ".bas" inside a longer name names no source.
        {{"x.basic", "my.bas.c"}, false},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        StabImageSpec spec;
        spec.with_stabs = false;
        spec.before = {{"/4", 0, std::vector<uint8_t>(32, 1)}, {"/19", 0, section(c.names)}};
        auto image = stab_image(spec);
        load(*image);
        expect_one_message(
            "NO information for Debugging",
            c.basic ? "DWARF debug information is read through objdump.exe, which is not in Sextant's folder"
                    : NO_INFO_TEXT);
        // A library is skipped quietly in both cases.
        messages.shown.clear();
        load(*image, 1, "x.dll");
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(StabsFailures, LongNamedSectionsBeforeTheStabsDoNotHideThem) {
    // As linked with the C runtime: .eh_frame under its long name, before .stab.
    StabImageSpec spec;
    spec.before = {{"/4", 0, std::vector<uint8_t>(64, 0)}, {"/19", 0, std::vector<uint8_t>(64, 0)}};
    spec.records = one_procedure(3);
    auto image = stab_image(spec);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LINENB, 3);
    EXPECT_EQ(view.calls, full_follow_up(0));
}

TEST_F(StabsFailures, AStabSectionThatCannotBeReadStopsTheLoading) {
    StabImageSpec spec;
    spec.code = code_pattern(0x800);
    spec.records = one_procedure(400);  // 408 records: the .stab section spans two pages
    auto image = stab_image(spec);
    const uint32_t stab = image->base() + section_rva(*image, ".stab");
    image->unmap(stab + 0x1000, 0x1000);
    load(*image);
    expect_one_message("Loading stabs", "ERROR When reading memory");
    EXPECT_EQ(view.calls, std::vector<std::string>{"status0:Loading debug data"});
    // The records before the hole are loaded and their lines armed.
    const int32_t readable_lines = (0x1000 / 12) - 1 - 3;
    EXPECT_EQ(LINENB, readable_lines);
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(byte_at(*image, RLINE[i].AD), 0xCC) << i;
    EXPECT_NE(byte_at(*image, TEXT + 4 * readable_lines), 0xCC);
}

TEST_F(StabsFailures, AStringThatCannotBeReadStopsTheLoadingWithTheErrorNumber) {
    StabImageSpec spec;
    spec.records = one_procedure(2);
    auto image = stab_image(spec);
    image->unmap(image->base() + section_rva(*image, ".stabstr"), 0x1000);
    load(*image);
    expect_one_message("Loading stabs", "ERROR When reading memory : 299\nExit loading");
    EXPECT_EQ(LINENB, 0);
    EXPECT_EQ(SOURCENB, -1);
    EXPECT_EQ(view.calls, std::vector<std::string>{"status0:Loading debug data"});
}

TEST_F(StabsFailures, FullTablesRefuseTheRestWithOneMessageAndKeepWhatWasLoaded) {
    struct Case {
        const char* what;
        void (*fill)();  // the state earlier images left
        const char* text;
        int32_t lines_after;
        int32_t procs_after;
    };
    const Case cases[] = {
        {"lines", [] { LINENB = LINEMAX - 2; },
         "Lines : max limit reached 100000\nThe rest of the debug data is not loaded", LINEMAX, 1},
        {"procedures", [] { PROCNB = PROCMAX - 2; },
         "Procedures : max limit reached 19999\nThe rest of the debug data is not loaded", 3, PROCMAX - 1},
        {"sources", [] { SOURCENB = SRCMAX; },
         "Source files : max limit reached 1001\nThe rest of the debug data is not loaded", 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        StabImageSpec spec;
        spec.records = one_procedure(3, "P1:F7");
        spec.records.pop_back();  // the module goes on with a second procedure
        for (const StabRecord& r : std::vector<StabRecord>{fun("P2:F7", 9, 0x40), sline(9, 0), sline(10, 4),
                                                           rbrac(4), fun_end(8), so_end()})
            spec.records.push_back(r);
        auto image = stab_image(spec);
        c.fill();
        const int32_t lines_before = LINENB, procs_before = PROCNB;
        load(*image);
        SCOPED_TRACE(c.what);
        expect_one_message("Loading stabs", c.text);
        EXPECT_EQ(view.calls, full_follow_up(SOURCENB == SRCMAX ? SRCMAX + 1 : 0))
            << "what was loaded is kept";
        EXPECT_EQ(LINENB - lines_before, c.lines_after - (c.lines_after ? lines_before : 0));
        EXPECT_EQ(PROCNB - procs_before, c.procs_after - (c.procs_after ? procs_before : 0));
        EXPECT_LE(LINENB, LINEMAX);
        EXPECT_LT(PROCNB, PROCMAX);
        EXPECT_LE(SOURCENB, SRCMAX);
        for (int32_t i = lines_before + 1; i <= LINENB; ++i) EXPECT_EQ(byte_at(*image, RLINE[i].AD), 0xCC);
        TearDown();
    }
}

// Corrupted headers and sections: none may crash, hang or write outside a table; where the
// records still make sense, they are loaded. The image is laid out intact, then the bytes the
// loader reads are corrupted.
TEST_F(StabsFailures, CorruptedImages) {
    constexpr uint32_t TABLE = SYN_BASE + 0x40 + 24 + 224;
    // The section table entry of `name` in the laid-out image.
    static auto entry = [](ImageMemory& m, const char* name) -> uint8_t* {
        for (uint32_t at = TABLE; at < TABLE + 40 * 8; at += 40)
            if (std::strncmp(reinterpret_cast<char*>(m.at(at)), name, 8) == 0) return m.at(at);
        return nullptr;
    };
    struct Case {
        const char* what;
        void (*spec)(StabImageSpec&);
        void (*corrupt)(ImageMemory&);
        int32_t lines;  // lines expected afterwards, -1: any number
        int messages;   // -1: any number
    };
    const Case cases[] = {
        {"no terminating record: the section's end ends the records",
         [](StabImageSpec& s) { s.records.pop_back(); }, [](ImageMemory&) {}, 3, 0},
        {"records running past .stab's virtual size", [](StabImageSpec&) {},
         [](ImageMemory& m) {
             std::vector<uint8_t> v(4);
             put32(v, 0, 12 * 6 + 7);  // the header, five records and a piece of one
             std::memcpy(entry(m, ".stab") + 8, v.data(), 4);
         },
         2, 0},
        {"a string offset beyond .stabstr",
         [](StabImageSpec& s) {
             s.records.insert(s.records.begin() + 3, StabRecord{0x80, 0, 0, 0, "X:1"});
         },
         [](ImageMemory& m) {
             uint32_t va = 0;
             std::memcpy(&va, entry(m, ".stab") + 12, 4);
             std::memset(m.at(SYN_BASE + va + 12 * 4), 0xF0, 4);
         },
         3, 0},
        {"an absurd section count", [](StabImageSpec&) {},
         [](ImageMemory& m) { std::memset(m.at(SYN_BASE + 0x40 + 6), 0xFF, 2); }, -1, -1},
        {"a signature offset far outside the image", [](StabImageSpec&) {},
         [](ImageMemory& m) { std::memset(m.at(SYN_BASE + 0x3C), 0x7F, 4); }, 0, 1},
        {"an optional header size pointing the table outside the image", [](StabImageSpec&) {},
         [](ImageMemory& m) { std::memset(m.at(SYN_BASE + 0x40 + 20), 0xF0, 2); }, 0, 1},
        {".stab and .stabstr sizes of 4 GB", [](StabImageSpec&) {},
         [](ImageMemory& m) {
             std::memset(entry(m, ".stab") + 8, 0xFF, 4);
             std::memset(entry(m, ".stabstr") + 8, 0xFF, 4);
         },
         3, 0},
        {"a section table pointing everything at the headers", [](StabImageSpec&) {},
         [](ImageMemory& m) {
             std::memset(entry(m, ".stab") + 12, 0, 4);
             std::memset(entry(m, ".stabstr") + 12, 0, 4);
         },
         -1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        StabImageSpec spec;
        spec.records = one_procedure(3);
        c.spec(spec);
        auto image = stab_image(spec);
        ASSERT_TRUE(image);
        c.corrupt(*image);
        load(*image);
        if (c.lines >= 0) {
            EXPECT_EQ(LINENB, c.lines);
        }
        if (c.messages >= 0) {
            EXPECT_EQ(messages.shown.size(), static_cast<size_t>(c.messages));
        }
        EXPECT_LE(LINENB, LINEMAX);
        EXPECT_LE(SOURCENB, SRCMAX);
        TearDown();
    }
}

TEST_F(StabsFailures, LinesOutsideTheImageAndUnterminatedStrings) {
    StabImageSpec spec;
    spec.records = {so("Z:\\p\\"),
                    so("m.bas"),
                    fun("P:F7", 1, 0),
                    sline(1, 0),
                    sline(2, 0x7FFF0000),
                    sline(3, 4),
                    rbrac(4),
                    fun_end(8),
                    // A procedure placed where nothing is mapped: no line of it can be armed.
                    {0x24, 0, 5, 0x7F000000, "FAR:F7"},
                    sline(5, 0),
                    sline(6, 4),
                    rbrac(4),
                    fun_end(8),
                    so_end(),
                    // The last string runs to the end of .stabstr without a terminator.
                    sym(0x80, "UNTERMINATED:1", 0)};
    StabSections st = build_stabs(spec.records);
    st.stabstr.pop_back();
    auto file = build_pe(
        SYN_BASE,
        {{".text", 0x1000, spec.code}, {".stab", 0x2000, st.stab}, {".stabstr", 0x3000, st.stabstr}});
    auto image = ImageMemory::from_bytes(file);
    ASSERT_TRUE(image);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(PROCNB, 2);
    ASSERT_EQ(LINENB, 2);
    EXPECT_EQ(RLINE[1].AD, TEXT);
    EXPECT_EQ(RLINE[2].AD, TEXT + 4);
    EXPECT_EQ(RLINE[2].NU, 3);
    EXPECT_EQ(view.calls, full_follow_up(0));
}

// Memory that serves reads from an image but takes writes of one byte only, as a debuggee whose
// pages refuse a long write.
class ByteWrites : public DebuggeeMemory {
public:
    explicit ByteWrites(ImageMemory& image) : image_(image) {}
    bool read(uint32_t address, void* out, size_t size) override { return image_.read(address, out, size); }
    bool write(uint32_t address, const void* data, size_t size) override {
        ++writes;
        return size == 1 && image_.write(address, data, size);
    }
    uint32_t last_error() const override { return image_.last_error(); }
    int writes = 0;

private:
    ImageMemory& image_;
};

TEST_F(StabsFailures, CodeThatCannotBeReadOrWrittenInOnePiece) {
    StabImageSpec spec;
    spec.code = code_pattern(0x3000);
    spec.records = {so("Z:\\p\\"), so("m.bas"), fun("P:F7", 1, 0x0FF0), sline(1, 0), sline(2, 0x0C),
                    // In a page the process does not have: not armed, the rest is.
                    sline(3, 0x20), sline(4, 0x1020), rbrac(0x1020), fun_end(0x1030), so_end()};
    auto image = stab_image(spec);
    image->unmap(TEXT + 0x1000, 0x1000);
    ByteWrites memory(*image);
    DBGMEM_SET(&memory);
    DEBUG_EXTRACT(image->base(), "prog.exe", 0);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(LINENB, 3);
    const uint32_t want[] = {TEXT + 0x0FF0, TEXT + 0x0FFC, TEXT + 0x2010};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RLINE[i + 1].AD, want[i]);
        EXPECT_EQ(RLINE[i + 1].SV, spec.code[want[i] - TEXT]);
        EXPECT_EQ(byte_at(*image, want[i]), 0xCC) << "armed byte by byte when the long write is refused";
    }
    EXPECT_EQ(RLINE[3].NU, 4);
    EXPECT_EQ(byte_at(*image, TEXT + 0x0FF1), spec.code[0x0FF1]);
}

TEST_F(StabsFailures, RecordsBeforeAnyProcedureChangeNothingOfEarlierImages) {
    StabImageSpec prog;
    prog.records = one_procedure(2);
    auto image = stab_image(prog);
    load(*image);
    ASSERT_EQ(PROCNB, 1);
    const TPROC before = PROC[1];

    // A DLL whose records start with lines and a procedure end of no procedure.
    StabImageSpec dll;
    dll.base = 0x10000000;
    dll.records = {so("Z:\\d\\"), so("d.bas"), sline(7, 0), sline(8, 4), rbrac(4), fun_end(0x10), so_end()};
    auto dimage = stab_image(dll);
    load(*dimage, 1);
    EXPECT_EQ(LINENB, 2);
    EXPECT_EQ(PROC[1].DB, before.DB);
    EXPECT_EQ(PROC[1].FN, before.FN);
    EXPECT_EQ(PROC[1].ED, before.ED);
    EXPECT_EQ(PROC[1].NU, before.NU);
}

}  // namespace
}  // namespace sextant
