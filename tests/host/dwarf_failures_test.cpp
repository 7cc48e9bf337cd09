// The DWARF loader on listings that go wrong: cut off anywhere, referring to entries that do not
// exist, objdump that cannot be started or is stopped at its time limit; and the pieces that take
// objdump's text apart, on lines it really prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "debuginfo/dwarf_text.h"
#include "debuginfo/objdump_tool.h"
#include "debuginfo/tables.h"
#include "host/dwarf_listing_runner.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

// Loads programs with a ListingRunner in the place of objdump, so that a test can cut a listing,
// replace its text or change how the run ends.
class DwarfFailures : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        OBJDUMP_SET_RUNNER(&runner);
    }
    void TearDown() override {
        // The runner is a member of the fixture and dies with it, so the global pointer to it is
        // cleared before the test object goes away.
        OBJDUMP_SET_RUNNER(nullptr);
        LoaderTest::TearDown();
    }
    // The messages in the order they were shown, each as "caption: text", so that one comparison
    // checks wording, order and number.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const ShownMessage& m : messages.shown) out.push_back(m.caption + ": " + m.text);
        return out;
    }
    // Every line entry points into a procedure of the image and carries the breakpoint byte.
    void expect_consistent(ImageMemory& image) {
        for (int32_t i = 1; i <= LINENB; ++i) {
            // PX is checked before it is used as an index into PROC. A failed ASSERT leaves only
            // this function, so a caller that loops has to look at HasFatalFailure itself.
            ASSERT_GE(RLINE[i].PX, 1);
            ASSERT_LE(RLINE[i].PX, PROCNB);
            const TPROC& p = PROC[RLINE[i].PX];
            EXPECT_TRUE(RLINE[i].AD >= p.DB && RLINE[i].AD <= p.ED) << i;
            // Procedures with NU at -1 are exempt from the breakpoint byte; their lines need only
            // lie within the procedure, whose end address is included.
            if (p.NU != -1) {
                EXPECT_EQ(byte_at(image, RLINE[i].AD), 0xCC) << i;
            }
        }
        // VR must not decrease from one procedure to the next. The last round compares with the
        // entry after the last procedure, so the loader has to fill that one too, even when a
        // listing ends early.
        for (int32_t i = 1; i <= PROCNB; ++i) EXPECT_LE(PROC[i].VR, PROC[i + 1].VR);
    }

    ListingRunner runner;
};

// A file that cannot be opened counts as 0 lines, hence the check of the info count before the
// cuts are made.
size_t listing_lines(const std::string& name) {
    std::ifstream in(std::string(SEXTANT_SOURCE_DIR) + "/tests/dwarf/" + name);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// objdump ended in the middle of an entry, at any line of either listing: what came before loads,
// the tables hold together, references to entries past the end are told once each.
TEST_F(DwarfFailures, AListingCutOffAnywhereLoadsWhatCameBefore) {
    const size_t info = listing_lines("dwarftypes.info.txt"), lines = listing_lines("dwarftypes.lines.txt");
    ASSERT_GT(info, 600u);
    struct Cut {
        // Each cut means a full load, so the listings are cut at every 7th and every 3rd line. The
        // info listing alone, with more than 600 lines, gives at least 86 loads.
        const char* option;
        size_t step, total;
    } cuts[] = {{"--dwarf=info", 7, info}, {"--dwarf=decodedline", 3, lines}};
    for (const Cut& c : cuts) {
        for (size_t at = 0; at < c.total; at += c.step) {
            SCOPED_TRACE(std::string(c.option) + " cut after " + std::to_string(at) + " lines");
            // The tables are global: without the reset, entries from the previous cut would be
            // checked along with those of this one.
            TABLES_RESET();
            // The assignment replaces the cut of the round before, so only one of the two listings
            // is cut at a time.
            runner.cut_after = {{c.option, at}};
            // A new image for each cut, because loading writes breakpoint bytes into it and bytes
            // left from an earlier round could satisfy the check.
            auto image = fixture_image("dwarftypes.exe");
            ASSERT_TRUE(image);
            load(*image, 0, "Z:\\bin\\dwarftypes.exe");
            expect_consistent(*image);
            // A cut may lead to these two captions and no others: nothing usable was found, or a
            // reference could not be resolved.
            for (const ShownMessage& m : messages.shown)
                EXPECT_TRUE(m.caption == "NO information for Debugging" || m.caption == "Replace dwarf")
                    << m.caption << ": " << m.text;
            messages.shown.clear();
            // Stops at the first cut whose check ended early, instead of repeating the failure for
            // the cuts that remain.
            if (HasFatalFailure()) return;
        }
    }
}

// The program's unit, a few of its real entries, then references that lead nowhere.
const char* const BROKEN_INFO = R"( <0><c>: Abbrev Number: 1 (DW_TAG_compile_unit)
    <d>   DW_AT_producer    : GNU C17 12-posix -gdwarf-2 -O0
    <2528>   DW_AT_name        : Z:/work/prog/prog.c
    <2556>   DW_AT_comp_dir    : Z:/work/prog
    <257c>   DW_AT_low_pc      : 0x4015b0
    <2580>   DW_AT_high_pc     : 0x40175d
 <1><25d9>: Abbrev Number: 3 (DW_TAG_typedef)
    <25da>   DW_AT_name        : int32
    <25e3>   DW_AT_type        : <0x25e7>
 <1><25e7>: Abbrev Number: 2 (DW_TAG_base_type)
    <25e8>   DW_AT_byte_size   : 4
    <25ea>   DW_AT_name        : int
 <1><2600>: Abbrev Number: 6 (DW_TAG_pointer_type)
    <2663>   DW_AT_byte_size   : 4
    <2664>   DW_AT_type        : <0x9999>
 <1><26ae>: Abbrev Number: 8 (DW_TAG_variable)
    <26af>   DW_AT_name        : GOOD$
    <26b9>   DW_AT_type        : <0x25d9>
    <26bd>   DW_AT_location    : 5 byte block: 3 44 d0 40 0 	(DW_OP_addr: 40d044)
 <1><26c0>: Abbrev Number: 8 (DW_TAG_variable)
    <26c1>   DW_AT_name        : LOST$
    <26c9>   DW_AT_type        : <0x7777>
    <26cd>   DW_AT_location    : 5 byte block: 3 48 d0 40 0 	(DW_OP_addr: 40d048)
 <1><26d0>: Abbrev Number: 8 (DW_TAG_variable)
    <26d1>   DW_AT_name        : VIA$
    <26d9>   DW_AT_type        : <0x2600>
    <26dd>   DW_AT_location    : 5 byte block: 3 4c d0 40 0 	(DW_OP_addr: 40d04c)
 <1><26e0>: Abbrev Number: 8 (DW_TAG_variable)
    <26e1>   DW_AT_name        : ODD$
    <26e9>   DW_AT_type        : <0x25d9>
    <26ed>   DW_AT_location    : 2 byte block: 70 4 	(DW_OP_breg0 (eax): 4)
 <1><26f0>: Abbrev Number: 9 (DW_TAG_namelist)
    <26f1>   DW_AT_name        : strange
 <1><2700>: Abbrev Number: 0
)";

TEST_F(DwarfFailures, ReferencesToEntriesThatDoNotExistAreToldAndLeftUnknown) {
    // The line listing is empty, which accounts for the last message expected below: the unit is
    // found, but no BASIC source is named.
    runner.text = {{"--dwarf=info", BROKEN_INFO}, {"--dwarf=decodedline", ""}};
    auto image = fixture_image("gccflow_dwarf.exe");
    ASSERT_TRUE(image);
    // The image is that of another program; the name given is prog.exe because the loader looks
    // for the unit named like the program, here prog.c.
    load(*image, 0, "Z:\\bin\\prog.exe");
    // The first two messages arise while the listing is read. Entries 2600 and 26c0 stand before
    // them in the text but are told afterwards, since a reference may point forward, as 25d9 does
    // to 25e7, and can be judged only once all entries are known.
    const std::vector<std::string> want = {
        "Unknown DW_OP :  <1><26e0>: Abbrev Number: 8 (DW_TAG_variable) 2 byte block: 70 4 \t(DW_OP_breg0 "
        "(eax): 4)",
        "Dwarf parsing: Not managed  <1><26f0>: Abbrev Number: 9 (DW_TAG_namelist)\n\rPlease report",
        "Replace dwarf: Udt nok 18 2 2600 9999",
        "Replace dwarf: Vrbgbl not ok LOST",
        "NO information for Debugging: The DWARF line table of prog.c names no BASIC source",
    };
    EXPECT_EQ(captions(), want);
    // LOST keeps its place in the table although its type is unknown, so VIA is number 3. ODD is
    // left out because its location is an offset from a register and not a fixed address.
    ASSERT_EQ(VRBGBL, 3) << "ODD has no address";
    // The trailing $ of the name in the listing is dropped, and the type is reached through the
    // typedef int32 to int.
    EXPECT_EQ(VRB[1].NM, "GOOD");
    EXPECT_EQ(VRB[1].TYP, TYPE_INTEGER);
    EXPECT_EQ(VRB[1].ADR, 0x40d044);
    // A pointer to nothing known: its chain leaves the table and ends as Unknown.
    EXPECT_EQ(VRB[3].TYP, TYPE_UNKNOWN);
}

// objdump that cannot be run, and one stopped at its time limit: the user is told, and what the
// listing held until then is loaded.
TEST_F(DwarfFailures, ObjdumpThatFailsOrHangsIsTold) {
    struct Case {
        // How the run of objdump ends. The second value appears in the message as the error
        // number, the fourth as the time limit in seconds.
        ObjdumpRun info;
        // How many lines the runner hands over before the run ends: none in three cases, and up to
        // 100000 for the run stopped at its limit, so that there is something to load.
        size_t info_lines;
        std::vector<std::string> told;
        bool loads;
    } cases[] = {
        {{ObjdumpStatus::NOT_STARTED, 2, 0, 0},
         0,
         {"prbm no objdump child created: error=2",
          "NO information for Debugging: objdump.exe could not be run"},
         false},
        {{ObjdumpStatus::NO_PIPE, 5, 0, 0},
         0,
         {"Create Pipe Failed: Debugging data can't be retrieved",
          "NO information for Debugging: objdump.exe could not be run"},
         false},
        {{ObjdumpStatus::TIMED_OUT, 0, 0, 120},
         100000,
         {"Dwarf loading: objdump did not end within 120 s and was stopped\nOnly the debugging data read "
          "until then "
          "is used"},
         true},
        {{ObjdumpStatus::DONE, 0, 1, 0},
         0,
         {"NO information for Debugging: The DWARF debug information holds no compilation unit named "
          "gccflow_dwarf.c\nThe program's own module is the one named like the program"},
         false},
    };
    // In the last case objdump does run, so the message is not that it could not be run but that
    // the listing has no unit for the program.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.front());
        TABLES_RESET();
        messages.shown.clear();
        // Only the run for the info listing is given an outcome; both settings are replaced in
        // each round, so nothing carries over from the case before.
        runner.outcome = {{"--dwarf=info", c.info}};
        runner.cut_after = {{"--dwarf=info", c.info_lines}};
        auto image = fixture_image("gccflow_dwarf.exe");
        ASSERT_TRUE(image);
        load(*image, 0, "Z:\\bin\\gccflow_dwarf.exe");
        EXPECT_EQ(captions(), c.told);
        EXPECT_EQ(LINENB > 0, c.loads);
    }
}

// A listing with more types than the table holds: each kind of refused entry is told once, the
// table stays full, and what refers to the refused types is Unknown.
TEST_F(DwarfFailures, MoreTypesThanTheTableHoldsAreToldOnce) {
    // Keeps the compilation unit and the two types int32 and int, and drops everything from the
    // dangling pointer on, so that the messages come from the full table and not from broken
    // references.
    std::string info = std::string(BROKEN_INFO).substr(0, std::string(BROKEN_INFO).find(" <1><2600>"));
    char entry[160];
    // 100 entries more than the limit of 80000, so at least that many are refused. Each points to
    // the valid type 25d9.
    for (uint32_t k = 0; k < 80100; ++k) {
        std::snprintf(
            entry, sizeof entry,
            " <1><%x>: Abbrev Number: 6 (DW_TAG_pointer_type)\n    <%x>   DW_AT_type        : <0x25d9>\n",
            0x10000 + 8 * k, 0x10001 + 8 * k);
        info += entry;
    }
    // An array that arrives when the table is already full: it is refused as another kind and has
    // a message of its own.
    info += " <1><a0000>: Abbrev Number: 7 (DW_TAG_array_type)\n    <a0001>   DW_AT_type        : <0x25d9>\n";
    runner.text = {{"--dwarf=info", info}, {"--dwarf=decodedline", ""}};
    auto image = fixture_image("gccflow_dwarf.exe");
    ASSERT_TRUE(image);
    load(*image, 0, "Z:\\bin\\prog.exe");
    EXPECT_EQ(UDTMAX, TYPESTORABLE);
    std::vector<std::string> told = captions();
    // The two messages are read by index below, so their presence is checked first. That the
    // array's message comes second shows that the many refused pointers were told only once.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[0], "Storing UDT pointer: Max limit reached 80000");
    EXPECT_EQ(told[1], "Storing UDT array: Max limit reached 80000");
}

// Each function says by its result whether the line or value has its form, so the lines that must
// be refused matter as much as those taken apart.
TEST(DwarfText, TheLinesObjdumpPrintsAreTakenApart) {
    DwTagLine tag;
    ASSERT_TRUE(DW_TAG_LINE(" <2><2632>: Abbrev Number: 5 (DW_TAG_member)", tag));
    EXPECT_EQ(tag.depth, 2);
    EXPECT_EQ(tag.offset, 0x2632u);
    EXPECT_EQ(tag.tag, "DW_TAG_member");
    // Abbreviation number 0 is the null entry that ends a list of siblings in DWARF. It is
    // accepted as a tag line with an empty tag, so a caller has to test for that.
    ASSERT_TRUE(DW_TAG_LINE(" <1><2a1d>: Abbrev Number: 0", tag));
    EXPECT_TRUE(tag.tag.empty());
    EXPECT_FALSE(DW_TAG_LINE("    <2633>   DW_AT_name        : data", tag));
    EXPECT_FALSE(DW_TAG_LINE("  Compilation Unit @ offset 0x2a1e:", tag));

    struct Attr {
        const char* line;
        const char* name;
        const char* value;
    } attrs[] = {
        {"    <2633>   DW_AT_name        : data", "DW_AT_name", "data"},
        {"    <263f>   DW_AT_data_member_location: 2 byte block: 23 4 \t(DW_OP_plus_uconst: 4)",
         "DW_AT_data_member_location", "2 byte block: 23 4 \t(DW_OP_plus_uconst: 4)"},
        {"    <58>   DW_AT_name        : (indirect line string, offset: 0): ./mingw-w64-crt/crt/crtexe.c  ",
         "DW_AT_name", "(indirect line string, offset: 0): ./mingw-w64-crt/crt/crtexe.c"},
    };
    // The name ends at the first colon, with or without blanks before it; later colons belong to
    // the value, as in the indirect string. Blanks at the end of the line are cut off.
    for (const Attr& a : attrs) {
        DwAttrLine out;
        ASSERT_TRUE(DW_ATTR_LINE(a.line, out)) << a.line;
        EXPECT_EQ(out.name, a.name);
        EXPECT_EQ(out.value, a.value);
    }
    // The note about where the string is stored is removed and only the text after it remains; a
    // name without such a note is returned unchanged.
    EXPECT_EQ(DW_NAME_VALUE("(indirect string, offset: 0x1d): TOTAL$"), "TOTAL$");
    EXPECT_EQ(DW_NAME_VALUE("plain"), "plain");
    uint32_t ref = 0;
    // The angle brackets are required: they tell a reference to an entry from a plain hexadecimal
    // number.
    EXPECT_TRUE(DW_REF_VALUE("<0x25d9>", ref));
    EXPECT_EQ(ref, 0x25d9u);
    EXPECT_FALSE(DW_REF_VALUE("0x25d9", ref));
    EXPECT_FALSE(DW_REF_VALUE("<0x1234567890>", ref)) << "more than 32 bits";

    struct Loc {
        const char* value;
        const char* op;
        int64_t n;
    } locs[] = {
        {"2 byte block: 91 70 \t(DW_OP_fbreg: -16)", "DW_OP_fbreg", -16},
        {"2 byte block: 75 70 \t(DW_OP_breg5 (ebp): -16)", "DW_OP_breg5", -16},
        {"5 byte block: 3 44 d0 40 0 \t(DW_OP_addr: 40d044)", "DW_OP_addr", 0x40d044},
        {"1 byte block: 9c \t(DW_OP_call_frame_cfa)", "DW_OP_call_frame_cfa", 0},
        {"2 byte block: 23 8 \t(DW_OP_plus_uconst: 8)", "DW_OP_plus_uconst", 8},
    };
    // The result comes from the decoded text in parentheses. The register name is left out of op,
    // an operation without operand gives 0, and the operand of DW_OP_addr is hexadecimal without a
    // prefix, 40d044, while offsets such as -16 are decimal.
    for (const Loc& l : locs) {
        DwLocation out;
        ASSERT_TRUE(DW_LOCATION_VALUE(l.value, out)) << l.value;
        EXPECT_EQ(out.op, l.op);
        EXPECT_EQ(out.value, l.n) << l.value;
    }
    DwLocation none;
    // A location list has no block and no decoded operation, so there is nothing to return.
    EXPECT_FALSE(DW_LOCATION_VALUE("0x49 (location list)", none));
}

TEST(ListingSplitter, LinesComeWholeWhereverTheReadsCutThem) {
    std::vector<std::string> got;
    // Each line is copied into a string, so that got does not depend on the memory behind the
    // view.
    const ListingLine sink = [&](std::string_view s) { got.emplace_back(s); };
    ListingSplitter split(sink);
    const std::string text = "first\r\nsec";
    // Only "first" is complete here; "sec" is held back until the next read brings the rest of its
    // line.
    split.feed(text.data(), text.size());
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    // The carriage return is removed, and the empty line is delivered as an empty string. "last"
    // has no line end, so it comes out only with finish.
    split.feed("ond\r\n\nlast", 10);
    split.finish();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "", "last"}));

    // A line without end is cut at the limit; the next line comes whole.
    got.clear();
    ListingSplitter bounded(sink);
    // Nine pieces of a little over a quarter of LINE_MAX make more than twice the limit without a
    // line end. One line of exactly LINE_MAX is delivered, and the surplus, with the "y" before
    // the line end, is dropped and does not become further lines.
    const std::string chunk(ListingSplitter::LINE_MAX / 4 + 3, 'x');
    for (int k = 0; k < 9; ++k) bounded.feed(chunk.data(), chunk.size());
    bounded.feed("y\nnext\n", 7);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), ListingSplitter::LINE_MAX);
    EXPECT_EQ(got[1], "next");
}

}  // namespace
}  // namespace sextant
