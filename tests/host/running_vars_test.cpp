// The running variables over a test memory: the records of an instance in order with their
// addresses, fields depth first, arrays and dynamic arrays through their descriptor, addresses
// following the element shown, the refresh sending only what changed, the globals entries of the
// images, removal of an instance's records, the table limit and hostile debug records and memory.
#include "inspect/running_vars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "host/map_memory.h"
#include "host/tree_sink.h"

namespace sextant {
namespace {

constexpr uint32_t PAGE = MemoryCache::PAGE;
// Locals lie at negative offsets from this base and parameters at positive ones, so SetUp maps one
// page on each side of it: SK - 100 and SK + 12 are both readable.
constexpr uint32_t SK = 0x20000;      // frame base of the test instance
constexpr uint32_t DATA = 0x40000;    // globals
constexpr uint32_t CALLER = 0x30000;  // objects the byref parameters refer to
constexpr uint32_t HEAP = 0x50000;    // storage of dynamic arrays
// No map() call covers this address, so a read there fails.
constexpr uint32_t UNMAPPED = 0x90000;

// User types.
constexpr int32_t TINNER = 18, TFLAGS = 19, TREC = 20, TDEEP = 21, TDYNREC = 22, TSELF = 23, TCOLOR = 24,
                  TWIDE = 25;

// The code under test keeps its state in global tables, so each test starts from emptied tables, a
// fresh memory and a fresh tree sink. A test fills VRB, calls instance() and VAR_INI for a
// procedure or GLOBALS_LOAD for an image, then VAR_SH to send the lines to the sink.
class RunningVars : public ::testing::Test {
protected:
    MapMemory memory;
    TreeSink view;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        VAR_RESET();
        PROCR_RESET();
        FLAGVERBOSE = 0;
        memory.map(SK - PAGE, 2 * PAGE);
        memory.map(DATA, PAGE);
        memory.map(CALLER, 2 * PAGE);
        memory.map(HEAP, PAGE);
        DBGMEM_SET(&memory);
        // The cache is dropped after the memory is exchanged, so that no page read from an earlier
        // test's memory can answer for this one.
        MEMCACHE_DROP();
        VIEW_SET_SINK(&view);

        // Components are numbered from 1 and each type below takes a contiguous range of them. The
        // tests expect a field's record to carry the negated number, so X is -1 and POS is -7.
        field(1, "X", 1, 0);
        field(2, "Y", 1, 4);
        // The three bit fields share one dword. Each has a byte offset, a bit within that byte and
        // a length: MID starts at byte 1, bit 5, which is bit 13 of the dword, just after the 13
        // bits of LO.
        bitfield(3, "LO", 0, 0, 13);
        bitfield(4, "MID", 1, 5, 3);
        bitfield(5, "HI", 2, 0, 16);
        field(6, "FLAGS", TFLAGS, 0);
        field(7, "POS", TINNER, 4);
        // PAIR uses bounds 1, two Integers of 4 bytes, which brings TREC to 4 + 8 + 8 = 20 bytes.
        field(8, "PAIR", 1, 12, 1);
        field(9, "ID", 1, 0);
        field(10, "REC", TREC, 4);
        field(11, "N", 1, 0);
        // LIST holds a descriptor in the record, not its elements. With one dimension that is 20 +
        // 12 = 32 bytes, so TDYNREC is 4 + 32 = 36 bytes long.
        field(12, "LIST", TINNER, 4, ARR_DYNAMIC);
        // The component has the type that contains it, so an expansion without a stop would never
        // end.
        field(13, "NEXT", TSELF, 0);
        CUDT[14].NM = "RED";
        CUDT[14].VAL() = 0;
        CUDT[15].NM = "GREEN";
        CUDT[15].VAL() = 5;
        // This is the last component in use. TWIDE claims components up to 500000, and the
        // expansion has to stop here.
        CUDTNB = 15;
        type(TINNER, "TINNER", 1, 2, 8);
        type(TFLAGS, "TFLAGS", 3, 5, 4);
        type(TREC, "TREC", 6, 8, 20);
        type(TDEEP, "TDEEP", 9, 10, 24);
        type(TDYNREC, "TDYNREC", 11, 12, 36);
        type(TSELF, "TSELF", 13, 13, 4);
        type(TCOLOR, "TCOLOR", 14, 15, 4);
        UDT[TCOLOR].EN = TCOLOR;
        type(TWIDE, "TWIDE", 14, 500000, 8);  // a component range past the components in use
        UDTMAX = TWIDE;

        bounds(1, {{0, 1}});
        bounds(2, {{0, 10}});
        // Two dimensions of three elements each give nine elements. The last index varies fastest,
        // so (1,0) is element 0 and (2,0) is element 3.
        bounds(3, {{1, 3}, {0, 2}});
        ARRNB = 3;
    }
    // The sink and the memory are members of the fixture, so the global pointers to them are taken
    // back before they are destroyed.
    void TearDown() override {
        VIEW_SET_SINK(nullptr);
        DBGMEM_SET(nullptr);
        MEMCACHE_DROP();
        VAR_RESET();
        PROCR_RESET();
        TABLES_RESET();
    }

    static void field(int32_t j, const char* name, int32_t t, uint32_t ofs, int32_t arr = 0) {
        // The entry is rebuilt whole, so nothing set for the same number earlier, such as a bit
        // length, stays behind.
        CUDT[j] = TCUDT();
        CUDT[j].NM = name;
        CUDT[j].TYP = t;
        CUDT[j].OFS = ofs;
        CUDT[j].ARR = arr;
    }
    static void bitfield(int32_t j, const char* name, uint32_t ofs, uint32_t ofb, uint32_t lg) {
        field(j, name, TYPE_BITFIELD, ofs);
        CUDT[j].OFB = ofb;
        CUDT[j].LG = lg;
    }
    static void type(int32_t t, const char* name, int32_t lb, int32_t ub, int32_t lg) {
        UDT[t] = TUDT();
        UDT[t].NM = name;
        UDT[t].LB = lb;
        UDT[t].UB = ub;
        UDT[t].LG = lg;
    }
    static void bounds(int32_t a, std::vector<TNLU> dims) {
        ARR[a] = TARR();
        ARR[a].DM = static_cast<uint32_t>(dims.size());
        for (size_t d = 0; d < dims.size(); ++d) ARR[a].NLU[d] = dims[d];
    }
    // A variable in VRB[i]: locals from 3001, globals from 1.
    static void variable(int32_t i, const char* name, int32_t t, uint8_t mem, int32_t adr, int32_t arr = 0,
                         int32_t pt = 0) {
        // Starting from an empty entry lets a test define the same index twice, as the removal
        // test does with 3003.
        VRB[i] = TVRB();
        VRB[i].NM = name;
        VRB[i].TYP = t;
        VRB[i].MEM = mem;
        VRB[i].ADR = adr;
        VRB[i].ARR = arr;
        VRB[i].PT = pt;
    }
    // A one-dimension descriptor at `at` over `count` elements of `size` bytes from `lb`.
    void descriptor(uint32_t at, uint32_t storage, int32_t lb, int32_t ub, uint32_t size) {
        // The count is formed in 64 bits because the bounds may span the whole int32 range.
        // INT32_MIN to INT32_MAX gives 2^32 elements, which becomes 0 in the 32-bit result,
        // without signed overflow.
        const uint32_t count = static_cast<uint32_t>(int64_t{ub} - lb + 1);
        // This is where the element with index 0 would lie, even when the array has none. With a
        // lower bound of 1 and 8-byte elements it is storage - 8; a negative bound moves it up
        // through unsigned wrap-around.
        memory.put_value<uint32_t>(at + FBARRAY::OFS_DATA, storage - static_cast<uint32_t>(lb) * size);
        memory.put_value<uint32_t>(at + FBARRAY::OFS_PTR, storage);
        memory.put_value<uint32_t>(at + FBARRAY::OFS_SIZE, count * size);
        memory.put_value<uint32_t>(at + FBARRAY::OFS_ELEMENT_LEN, size);
        memory.put_value<uint32_t>(at + FBARRAY::OFS_DIMENSIONS, 1);
        memory.put_value<uint32_t>(at + FBARRAY::OFS_DIMTB, count);
        memory.put_value<int32_t>(at + FBARRAY::OFS_DIMTB + 4, lb);
        memory.put_value<int32_t>(at + FBARRAY::OFS_DIMTB + 8, ub);
        MEMCACHE_DROP();
    }
    // Tests that change memory after a refresh write through here or drop the cache themselves, so
    // the next refresh is not served a page read before the change.
    template <typename T>
    void poke(uint32_t address, T value) {
        memory.put_value<T>(address, value);
        MEMCACHE_DROP();  // the debuggee ran: a new stop
    }

    // An instance entry k with frame base `sk` whose item is a root of the variable tree.
    TVHANDLE instance(int32_t k, uint32_t sk) {
        // The entry becomes the last one, so a test creates its instances in ascending order of k.
        PROCRNB = k;
        PROCR[k] = TPROCR();
        PROCR[k].SK = sk;
        PROCR[k].IDX = 1;
        // The range of the instance starts at the next free record. Call this before VAR_INI,
        // which appends the records, or the range would start behind them.
        PROCR[k].VR = VRRNB + 1;
        PROCR[k].TV = view.tree_add(Tree::VAR, 0, TREE_LAST, "PROC:Void");
        return PROCR[k].TV;
    }
    // The text is taken from the tree sink and not from the record, so the tests check what was
    // really sent to the view.
    std::string line(int32_t row) { return view.text(VRR[row].TV); }
};

// One row for each record, compared with VRR from index 1 on.
struct Expected {
    int32_t VR;
    int32_t LVL;
    uint32_t AD;
    uint32_t INI;
    uint32_t GOFS;
};

TEST_F(RunningVars, AnInstanceHasEachVariableFollowedByItsFieldsDepthFirstWithTheirAddresses) {
    // Seven variables give 17 records: R brings eight fields at two levels and the byref record P
    // brings two.
    variable(3001, "I", 1, MEM_LOCAL, -4);
    variable(3002, "R", TREC, MEM_LOCAL, -24);
    // Eleven Integers take 44 bytes, so A runs from SK - 68 up to SK - 24, where R begins.
    variable(3003, "A", 1, MEM_LOCAL, -68, 2);
    variable(3004, "P", TINNER, MEM_BYREF, 8);
    variable(3005, "S", TYPE_STRING, MEM_BYVAL, 12);
    variable(3006, "ST", 1, MEM_STATIC, static_cast<int32_t>(DATA + 16));
    variable(3007, "Q", TINNER, MEM_LOCAL, -80, 0, 1);  // a pointer to a record: no fields
    memory.put_value<uint32_t>(SK + 8, CALLER);         // the caller's object of P
    const TVHANDLE root = instance(1, SK);

    VAR_INI(1, 3001, 3007);

    const uint32_t r = SK - 24;
    // The first column is a VRB index, or a negated component number for a field. The last column
    // is the offset from the outermost record: Y inside POS has 4 + 4 = 8, and the count starts
    // again at 0 below P. For P the third column is the caller's object and the fourth the slot in
    // the frame, SK + 8, that holds its address.
    const std::vector<Expected> expected = {
        {3001, 0, SK - 4, 0, 0},
        {3002, 0, r, 0, 0},
        {-6, 1, r, r, 0},
        {-3, 2, r, r, 0},
        {-4, 2, r + 1, r + 1, 1},
        {-5, 2, r + 2, r + 2, 2},
        {-7, 1, r + 4, r + 4, 4},
        {-1, 2, r + 4, r + 4, 4},
        {-2, 2, r + 8, r + 8, 8},
        {-8, 1, r + 12, r + 12, 12},
        {3003, 0, SK - 68, SK - 68, 0},
        {3004, 0, CALLER, SK + 8, 0},
        {-1, 1, CALLER, CALLER, 0},
        {-2, 1, CALLER + 4, CALLER + 4, 4},
        {3005, 0, SK + 12, 0, 0},
        {3006, 0, DATA + 16, 0, 0},
        {3007, 0, SK - 80, 0, 0},
    };
    ASSERT_EQ(VRRNB, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        // Records are numbered from 1 while the expected rows start at 0.
        const TVRR& got = VRR[i + 1];
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(got.VR, expected[i].VR);
        EXPECT_EQ(got.LVL, expected[i].LVL);
        EXPECT_EQ(got.AD, expected[i].AD);
        EXPECT_EQ(got.INI, expected[i].INI);
        EXPECT_EQ(got.GOFS, expected[i].GOFS);
    }
    // The tree mirrors the table: variables below the instance, fields below their value.
    EXPECT_EQ(view.lines_below(root),
              (std::vector<std::string>{
                  "PROC:Void", "    Not filled", "    Not filled", "        Not yet filled",
                  "            Not yet filled", "            Not yet filled", "            Not yet filled",
                  "        Not yet filled", "            Not yet filled", "            Not yet filled",
                  "        Not yet filled", "    Not filled", "    Not filled", "        Not yet filled",
                  "        Not yet filled", "    Not filled", "    Not filled", "    Not filled"}));
    // The indentation above shows only the depth. The parents are checked as well, to tie FLAGS
    // and POS to R, and LO to FLAGS.
    EXPECT_EQ(view.items[VRR[3].TV].parent, VRR[2].TV);
    EXPECT_EQ(view.items[VRR[4].TV].parent, VRR[3].TV);
    EXPECT_EQ(view.items[VRR[7].TV].parent, VRR[2].TV);
    // Nothing was written: no dynamic array in this frame.
    EXPECT_EQ(memory.writes, 0);
}

TEST_F(RunningVars, ARefreshShowsEveryLineWithItsValue) {
    variable(3001, "I", 1, MEM_LOCAL, -4);
    variable(3002, "R", TREC, MEM_LOCAL, -24);
    variable(3003, "A", 1, MEM_LOCAL, -68, 2);
    variable(3004, "S", TYPE_STRING, MEM_BYVAL, 12);
    variable(3005, "C", TCOLOR, MEM_STATIC, static_cast<int32_t>(DATA));
    const uint32_t r = SK - 24;
    memory.put_value<int32_t>(SK - 4, 5);
    // LO takes bits 0 to 12, MID bits 13 to 15 and HI bits 16 to 31. The values are unsigned
    // because 30000 shifted by 16 does not fit a signed int.
    memory.put_value<uint32_t>(r, 1000u | 5u << 13 | 30000u << 16);  // FLAGS.LO, MID, HI
    memory.put_value<int32_t>(r + 4, 11);
    memory.put_value<int32_t>(r + 8, -22);
    memory.put_value<int32_t>(r + 12, 70);
    memory.put_value<int32_t>(SK - 68 + 3 * 4, 7);
    // Only the address of the text is put into the frame, with no length beside it, and the line
    // must still show all five characters.
    memory.put_value<uint32_t>(SK + 12, CALLER + 0x100);
    memory.put_text(CALLER + 0x100, "hello");
    memory.put_value<int32_t>(DATA, 5);
    instance(1, SK);
    VAR_INI(1, 3001, 3005);
    // A is record 11: I, R and the eight fields of R come before it. The index is set after
    // VAR_INI, which creates the record.
    VRR[11].IX[0] = 3;  // A(3)

    VAR_SH();

    // Records such as R, FLAGS and POS show a name and a type but no value. PAIR was given no
    // index, so it shows its lower bound 0.
    const std::vector<std::string> lines = {
        "I <Integer>=5",
        "R <TREC>",
        "FLAGS <TFLAGS>",
        "LO <BITFIELD>=1000",
        "MID <BITFIELD>=5",
        "HI <BITFIELD>=30000",
        "POS <TINNER>",
        "X <Integer>=11",
        "Y <Integer>=-22",
        "PAIR [ 0-1:0 ]<Integer>=70",
        "A [ 0-10:3 ]<Integer>=7",
        "S <Byval param / String>=hello",
        "C <Static / TCOLOR>=5 >> GREEN",
    };
    ASSERT_EQ(VRRNB, static_cast<int32_t>(lines.size()));
    for (int32_t i = 1; i <= VRRNB; ++i) EXPECT_EQ(line(i), lines[i - 1]) << "record " << i;
}

TEST_F(RunningVars, ARefreshSendsOnlyTheLinesThatChangedAndReadsEachPageOnce) {
    for (int32_t i = 1; i <= 400; ++i)
        variable(i, "G", 1, MEM_SHARED, static_cast<int32_t>(DATA + 4 * (i - 1)));
    // Loading takes the globals up to this number, so it is set after the variables are defined
    // and before the call.
    VRBGBL = 400;
    GLOBALS_LOAD(0);

    // Counting starts after the loading, so the figure below belongs to the refresh alone.
    memory.reads = 0;
    VAR_SH();
    EXPECT_EQ(view.texts, 400);
    EXPECT_EQ(memory.reads, 1);  // 400 values in one page: one call into the debuggee

    VAR_SH();  // nothing changed
    EXPECT_EQ(view.texts, 400);

    // Variable i lies at DATA + 4 * (i - 1), so this changes number 10 alone and a single further
    // text is expected.
    poke<int32_t>(DATA + 4 * 9, 77);
    VAR_SH();
    EXPECT_EQ(view.texts, 401);
    EXPECT_EQ(line(10), "G <Shared / Integer>=77");
}

TEST_F(RunningVars, FieldsOfAnArrayOfRecordsFollowTheSelectedElement) {
    variable(1, "M", TINNER, MEM_SHARED, static_cast<int32_t>(DATA), 3);  // M(1 To 3, 0 To 2) As TINNER
    VRBGBL = 1;
    // Each element holds its own number, so the shown value tells which element the fields were
    // read from.
    for (int32_t e = 0; e < 9; ++e) {
        memory.put_value<int32_t>(DATA + 8 * e, 100 + e);
        memory.put_value<int32_t>(DATA + 8 * e + 4, -100 - e);
    }
    GLOBALS_LOAD(0);
    // The array has nine elements but its fields appear once; they are moved to the selected
    // element instead of being repeated.
    ASSERT_EQ(VRRNB, 3);

    VAR_SH();
    EXPECT_EQ(line(1), "M [ 1-3:1 0-2:0 ]<Shared / TINNER>");
    EXPECT_EQ(line(2), "X <Integer>=100");
    EXPECT_EQ(line(3), "Y <Integer>=-100");

    // The stored indexes are the program's own, not counted from zero: (2 - 1) * 3 + (1 - 0) = 4.
    // With 8 bytes an element, M and X move to DATA + 32 and Y to DATA + 36 on the next refresh.
    VRR[1].IX = {2, 1};  // element 4 in row-major order
    VAR_SH();
    EXPECT_EQ(VRR[1].AD, DATA + 4 * 8);
    EXPECT_EQ(VRR[2].AD, DATA + 4 * 8);
    EXPECT_EQ(VRR[3].AD, DATA + 4 * 8 + 4);
    EXPECT_EQ(line(2), "X <Integer>=104");
    EXPECT_EQ(line(3), "Y <Integer>=-104");
}

TEST_F(RunningVars, RecordsNestedThreeLevelsKeepTheOffsetAlongTheirChain) {
    variable(1, "D", TDEEP, MEM_SHARED, static_cast<int32_t>(DATA));
    VRBGBL = 1;
    // The three offsets are REC in TDEEP, POS in TREC and Y in TINNER, each 4 by coincidence.
    memory.put_value<int32_t>(DATA + 4 + 4 + 4, 33);  // D.REC.POS.Y
    GLOBALS_LOAD(0);

    // D, ID, REC, FLAGS, LO, MID, HI, POS, X, Y, PAIR
    ASSERT_EQ(VRRNB, 11);
    // Y is three levels down and its offset is the sum of the whole chain, 4 + 4 + 4 = 12 from the
    // start of D, not the 4 it has within TINNER.
    EXPECT_EQ(VRR[10].VR, -2);
    EXPECT_EQ(VRR[10].LVL, 3);
    EXPECT_EQ(VRR[10].GOFS, 12u);
    EXPECT_EQ(VRR[10].AD, DATA + 12);
    VAR_SH();
    EXPECT_EQ(line(10), "Y <Integer>=33");
    EXPECT_EQ(view.items[view.items[view.items[VRR[10].TV].parent].parent].parent, VRR[1].TV);
}

TEST_F(RunningVars, ALocalDynamicArrayReadsUnallocatedUntilTheProcedureDimensionsIt) {
    variable(3001, "D", TINNER, MEM_LOCAL, -100, ARR_DYNAMIC);
    const uint32_t desc = SK - 100;
    // The frame is filled before VAR_INI runs, since a new frame holds whatever earlier calls left
    // on the stack. Taken at face value, this would show three elements that do not exist.
    descriptor(desc, HEAP, 1, 3, 8);  // garbage left in the frame that looks like an array
    instance(1, SK);

    VAR_INI(1, 3001, 3001);
    ASSERT_EQ(VRRNB, 3);
    // The address of the descriptor is kept although there is no element yet, so that later
    // refreshes can find out when the array gets its storage.
    EXPECT_EQ(VRR[1].INI, desc);
    EXPECT_EQ(VRR[1].AD, 0u);
    EXPECT_EQ(VRR[2].AD, 0u);  // the elements' fields start from no element
    EXPECT_EQ(VRR[3].GOFS, 4u);
    // The variable starts at 1 so that a failed read cannot pass for the cleared pointer.
    uint32_t ptr = 1;
    memory.read(desc + FBARRAY::OFS_PTR, &ptr, 4);
    EXPECT_EQ(ptr, 0u);

    VAR_SH();
    EXPECT_EQ(line(1), "D [ Dyn array not defined]<TINNER> No valid value");
    EXPECT_EQ(line(2), "X <Integer> No valid value");

    // The procedure dimensions it: the first element is shown, then the one selected.
    descriptor(desc, HEAP, 1, 3, 8);
    memory.put_value<int32_t>(HEAP, 41);
    // Index 3 with lower bound 1 is the third element, 16 bytes into the storage, and Y is 4 bytes
    // further.
    memory.put_value<int32_t>(HEAP + 2 * 8 + 4, 43);
    MEMCACHE_DROP();
    VAR_SH();
    EXPECT_EQ(line(1), "D [ Dyn 1-3:1 ]<TINNER>");
    EXPECT_EQ(line(2), "X <Integer>=41");
    // The index is chosen only after a refresh has seen the allocation, because that first refresh
    // goes to the lower bound.
    VRR[1].IX[0] = 3;
    VAR_SH();
    EXPECT_EQ(line(3), "Y <Integer>=43");

    // Erased again: the fields lose their address.
    poke<uint32_t>(desc + FBARRAY::OFS_PTR, 0);
    VAR_SH();
    EXPECT_EQ(line(1), "D [ Dyn array not defined]<TINNER> No valid value");
    EXPECT_EQ(VRR[2].AD, 0u);
    EXPECT_EQ(line(3), "Y <Integer> No valid value");
}

// VAR_INI may write to the debuggee only when the descriptor belongs to a frame that has just been
// entered. Clearing PTR in any other case would destroy an array the program is using.
TEST_F(RunningVars, OnlyAFreshFrameHasItsDynamicArraysMarkedUnallocated) {
    // A frame rebuilt from the stack (after a fast run) holds live arrays; a byref array is the
    // caller's; a shared one lies at a fixed address.
    struct Case {
        uint8_t mem;
        bool entry;
        bool cleared;
    };
    // The first and third cases differ only in the entry flag: the same local array is cleared in
    // a new frame and left alone in a rebuilt one.
    const Case cases[] = {
        {MEM_LOCAL, true, true},  {MEM_BYVAL, true, true},   {MEM_LOCAL, false, false},
        {MEM_BYREF, true, false}, {MEM_SHARED, true, false}, {MEM_STATIC, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mem));
        // Each round starts with an empty table, so the record to check is number 1 again.
        VAR_RESET();
        const bool absolute = c.mem == MEM_SHARED || c.mem == MEM_STATIC;
        // The descriptor lies at a fixed address, in the caller's memory or in the frame. For
        // byref the variable's own offset 8 is the slot that refers to it, filled in below.
        const uint32_t desc = absolute ? DATA + 0x100 : c.mem == MEM_BYREF ? CALLER : SK - 100;
        variable(3001, "D", 1, c.mem,
                 absolute             ? static_cast<int32_t>(desc)
                 : c.mem == MEM_BYREF ? 8
                                      : -100,
                 ARR_DYNAMIC);
        memory.put_value<uint32_t>(SK + 8, CALLER);
        descriptor(desc, HEAP, 0, 4, 4);
        instance(1, SK);
        VAR_INI(1, 3001, 3001, c.entry);
        EXPECT_EQ(VRR[1].INI, desc);
        uint32_t ptr = 0;
        memory.read(desc + FBARRAY::OFS_PTR, &ptr, 4);
        // An untouched descriptor still has the storage address that descriptor() wrote.
        EXPECT_EQ(ptr, c.cleared ? 0u : HEAP);
    }
}

// The elements of LIST lie on the heap and not inside L, so the offsets of X and Y count from the
// element: 0 and 4, not 4 and 8 as they would from L.
TEST_F(RunningVars, ADynamicArrayFieldRestartsTheChainOfOffsets) {
    variable(3001, "L", TDYNREC, MEM_LOCAL, -40);
    const uint32_t base = SK - 40;
    instance(1, SK);
    VAR_INI(1, 3001, 3001);
    // L, N, LIST, X, Y
    ASSERT_EQ(VRRNB, 5);
    EXPECT_EQ(VRR[3].INI, base + 4);  // the descriptor
    EXPECT_EQ(VRR[3].AD, 0u);
    EXPECT_EQ(VRR[4].AD, 0u);
    EXPECT_EQ(VRR[4].GOFS, 0u);
    EXPECT_EQ(VRR[5].GOFS, 4u);
    EXPECT_EQ(memory.writes, 1);  // its PTR cleared in the new frame

    descriptor(base + 4, HEAP, 0, 1, 8);
    poke<int32_t>(HEAP + 8 + 4, 88);
    // This choice is made before the array has been seen with storage, and the refresh discards it
    // in favour of the lower bound 0. The same choice made again afterwards holds.
    VRR[3].IX[0] = 1;
    VAR_SH();
    EXPECT_EQ(line(3), "LIST [ Dyn 0-1:0 ]<TINNER>");  // first shown after allocation: lower bound
    VRR[3].IX[0] = 1;
    VAR_SH();
    EXPECT_EQ(line(5), "Y <Integer>=88");
}

TEST_F(RunningVars, AByrefRecordIsReadThroughTheReferenceAndADynamicArrayParameterIsTheCallers) {
    variable(3001, "P", TINNER, MEM_BYREF, 8);
    variable(3002, "DA", 1, MEM_BYREF, 12, ARR_DYNAMIC);
    memory.put_value<uint32_t>(SK + 8, CALLER);
    // The slot refers to the caller's descriptor, so reaching the elements of DA takes two steps:
    // slot to descriptor, then descriptor to storage.
    memory.put_value<uint32_t>(SK + 12, CALLER + 0x200);
    memory.put_value<int32_t>(CALLER + 4, 9);
    descriptor(CALLER + 0x200, HEAP, 2, 4, 4);
    // With a lower bound of 2 the first element in the storage is DA(2), which is also the one
    // shown first.
    memory.put_value<int32_t>(HEAP, 222);
    instance(1, SK);
    memory.writes = 0;

    VAR_INI(1, 3001, 3002);
    EXPECT_EQ(memory.writes, 0);  // a byref descriptor is never written
    VAR_SH();
    EXPECT_EQ(line(3), "Y <Integer>=9");
    EXPECT_EQ(line(4), "DA [ Dyn 2-4:2 ]<Byref param / Integer>=222");
}

TEST_F(RunningVars, AProcedureWithoutVariablesHasAnEmptyRange) {
    instance(1, SK);
    // The last index is one below the first, which is how a procedure without variables is
    // described, and no record may be added.
    VAR_INI(1, 3001, 3000);
    EXPECT_EQ(VRRNB, 0);
}

// ---- Globals entries.

TEST_F(RunningVars, TheMainImageGlobalsGoFirstAndEachLibraryAfterTheGlobalsBeforeTheInstances) {
    variable(1, "G", 1, MEM_SHARED, static_cast<int32_t>(DATA));
    VRBGBL = 1;
    GLOBALS_LOAD(0);
    // The main image's globals use entry 0, which PROCRNB does not count. Entry 1 already holds
    // the first free record, ready for the next range.
    EXPECT_EQ(PROCRNB, 0);
    EXPECT_EQ(PROCR[0].VR, 1);
    EXPECT_EQ(PROCR[1].VR, 2);
    EXPECT_EQ(view.text(PROCR[0].TV), "Globals (shared/common) in : main ");

    // The main program runs; then a library with two globals is loaded.
    instance(1, SK);
    // The entry after the last one marks where its range ends. Here the instance has no records,
    // so both start at 2.
    PROCR[2].VR = VRRNB + 1;
    DLLNB = 1;
    DLLDATA[1] = TDLL();
    DLLDATA[1].FNM = "Z:\\work\\bin\\fixdll.dll";
    DLLDATA[1].BSE = 0x10000000;
    // A load with argument 0 takes the globals after VRBGBLPREV up to VRBGBL, here numbers 2 and
    // 3.
    VRBGBLPREV = 1;
    variable(2, "DG", 1, MEM_SHARED, static_cast<int32_t>(DATA + 4));
    variable(3, "DH", 1, MEM_SHARED, static_cast<int32_t>(DATA + 8));
    VRBGBL = 3;
    GLOBALS_LOAD(0);
    ASSERT_EQ(PROCRNB, 2);
    // A library's entry has IDX 0, unlike the instance made above with 1, and carries the load
    // address in place of a frame base.
    EXPECT_EQ(PROCR[2].IDX, 0u);
    EXPECT_EQ(PROCR[2].SK, 0x10000000u);
    EXPECT_EQ(PROCR[2].VR, 2);
    EXPECT_EQ(PROCR[3].VR, 4);
    EXPECT_EQ(DLLDATA[1].TV, PROCR[2].TV);

    // A second library goes after the first one.
    DLLNB = 2;
    DLLDATA[2] = TDLL();
    DLLDATA[2].FNM = "C:\\lib\\other.dll";
    VRBGBLPREV = 3;
    variable(4, "OG", 1, MEM_SHARED, static_cast<int32_t>(DATA + 12));
    VRBGBL = 4;
    GLOBALS_LOAD(0);
    // The tree order differs from the table order: the instance is entry 1 and the libraries are 2
    // and 3, yet its root stays last. The captions show the file name without its folder.
    EXPECT_EQ(view.root_texts(Tree::VAR),
              (std::vector<std::string>{"Globals (shared/common) in : main ", "Globals in : fixdll.dll",
                                        "Globals in : other.dll", "PROC:Void"}));

    // A library without globals adds nothing.
    DLLNB = 3;
    // Both limits are now 4, so the range of new globals is empty.
    VRBGBLPREV = 4;
    GLOBALS_LOAD(0);
    EXPECT_EQ(PROCRNB, 3);
}

TEST_F(RunningVars, ALibraryLoadedBeforeAnyInstanceOrWithoutMainGlobalsIsStillALibrary) {
    GLOBALS_LOAD(0);  // the main image has no globals: no root
    EXPECT_TRUE(view.roots[int(Tree::VAR)].empty());
    DLLNB = 1;
    DLLDATA[1] = TDLL();
    DLLDATA[1].FNM = "fixdll.dll";
    variable(1, "DG", 1, MEM_SHARED, static_cast<int32_t>(DATA));
    VRBGBL = 1;
    GLOBALS_LOAD(0);
    // DLLNB is what tells a library from the main image. The library takes entry 1 even though
    // entry 0 was never filled, and its caption names the file.
    ASSERT_EQ(PROCRNB, 1);
    EXPECT_EQ(view.root_texts(Tree::VAR), std::vector<std::string>{"Globals in : fixdll.dll"});
    EXPECT_EQ(PROCR[1].VR, 1);
    EXPECT_EQ(PROCR[2].VR, 2);
}

TEST_F(RunningVars, ALibraryLoadedAgainGetsItsOwnGlobalsWhateverWasLoadedLast) {
    DLLNB = 1;
    DLLDATA[1] = TDLL();
    DLLDATA[1].FNM = "fixdll.dll";
    DLLDATA[1].BSE = 0x10000000;
    DLLDATA[1].GBLB = 1;
    DLLDATA[1].GBLN = 2;
    variable(1, "DG", 1, MEM_SHARED, static_cast<int32_t>(DATA));
    variable(2, "DH", 1, MEM_SHARED, static_cast<int32_t>(DATA + 4));
    // With both limits equal, a load by range would find nothing. The two records below can only
    // come from the first index and count kept in DLLDATA[1].
    VRBGBL = VRBGBLPREV = 2;  // the last loading added no global
    GLOBALS_LOAD(1);
    ASSERT_EQ(PROCRNB, 1);
    EXPECT_EQ(VRRNB, 2);
    EXPECT_EQ(VRR[2].VR, 2);

    DLLDATA[1].GBLN = 0;
    GLOBALS_LOAD(1);
    EXPECT_EQ(PROCRNB, 1);
    // Numbers outside 1 to DLLNB must leave the tables as they are.
    GLOBALS_LOAD(7);  // no such library
    GLOBALS_LOAD(-1);
    EXPECT_EQ(PROCRNB, 1);
}

// ---- Removal.

TEST_F(RunningVars, RemovingRecordsMovesTheLaterOnesDownWhole) {
    for (int32_t i = 3001; i <= 3004; ++i) variable(i, "V", 1, MEM_LOCAL, -4 * (i - 3000));
    // This replaces the third variable by a record, so the table gets fields that have to move as
    // well.
    variable(3003, "R", TINNER, MEM_LOCAL, -40);
    instance(1, SK);
    VAR_INI(1, 3001, 3004);  // V, V, R, X, Y, V
    ASSERT_EQ(VRRNB, 6);
    VAR_SH();
    // The copy is taken first, because the removal writes over the place it came from.
    const TVRR kept = VRR[4];
    // The arguments are the first record and a count. Records 2 and 3 go, and X moves from 4 to 2
    // with its tree item, text and level.
    VAR_REMOVE(2, 2);
    ASSERT_EQ(VRRNB, 4);
    EXPECT_EQ(VRR[2].TV, kept.TV);
    EXPECT_EQ(VRR[2].TX, kept.TX);
    EXPECT_EQ(VRR[2].LVL, 1);
    VAR_REMOVE(9, 3);  // nothing there
    // A count that reaches past the end is cut: of the four records left, only 3 and 4 are
    // removed.
    VAR_REMOVE(3, 100);
    EXPECT_EQ(VRRNB, 2);
}

TEST_F(RunningVars, AnEndingInstanceTakesOnlyItsOwnRecordsAlsoForMain) {
    variable(1, "G", TINNER, MEM_SHARED, static_cast<int32_t>(DATA));
    VRBGBL = 1;
    variable(3001, "M", 1, MEM_LOCAL, -4);
    variable(3002, "N", 1, MEM_LOCAL, -8);
    variable(3003, "S", 1, MEM_LOCAL, -4);
    GLOBALS_LOAD(0);  // G, X, Y: records 1..3
    instance(1, SK);  // main: M, N
    VAR_INI(1, 3001, 3002);
    PROCR[2].VR = VRRNB + 1;
    // VAR_DEL must therefore not take the whole range of the first instance, or G, X and Y would
    // go with it.
    PROCR[1].VR = 1;          // main's range covers the globals
    instance(2, SK - 0x100);  // another procedure: S
    VAR_INI(2, 3003, 3003);
    PROCR[3].VR = VRRNB + 1;
    ASSERT_EQ(VRRNB, 6);

    // Records 1 to 3 belong to the globals, so main's own records are 4 and 5.
    EXPECT_EQ(VAR_OWNFIRST(1), 4);
    VAR_DEL(1);
    EXPECT_EQ(VRRNB, 4);
    // VAR_DEL has moved the start of entry 1 from 1 to 4 and left the later entries alone. The
    // difference 6 - 4 is the number of records removed.
    EXPECT_EQ(PROCR[2].VR - PROCR[1].VR, 2);  // what the caller moves the later entries by
    EXPECT_EQ(VRR[3].VR, -2);                 // the globals are untouched
    EXPECT_EQ(VRR[4].VR, 3003);

    // An ordinary instance takes its own range.
    PROCR[2].VR -= 2;
    PROCR[3].VR -= 2;
    VAR_DEL(2);
    EXPECT_EQ(VRRNB, 3);
    EXPECT_EQ(PROCR[3].VR - PROCR[2].VR, 1);
}

TEST_F(RunningVars, AReusedRecordForgetsItsFormerVariable) {
    variable(3001, "A", 1, MEM_LOCAL, -44, 2);
    instance(1, SK);
    VAR_INI(1, 3001, 3001);
    // These are leftovers of an array. If they survived, the plain Integer that takes over the
    // record would start with an index of 7.
    VRR[1].ARRID = 1;
    VRR[1].IX = {7};
    VAR_REMOVE(1, 1);
    variable(3001, "I", 1, MEM_LOCAL, -4);
    VAR_INI(1, 3001, 3001);
    EXPECT_EQ(VRR[1].ARRID, 0);
    EXPECT_EQ(VRR[1].IX[0], 0);
    EXPECT_EQ(VRR[1].TX, "Not filled");
}

// ---- Limits and hostile input.

TEST_F(RunningVars, TheTwoHundredThousandthRecordIsTheLast) {
    variable(3001, "R", TINNER, MEM_LOCAL, -8);
    instance(1, SK);
    // R needs three records, itself and two fields, so exactly three places are left free.
    VRRNB = VRRMAX - 3;
    VAR_INI(1, 3001, 3001);  // exactly fills the table
    EXPECT_EQ(VRRNB, VRRMAX);
    // The call ends the process, so it runs in a child process. The test goes on afterwards with
    // its own table still full.
    EXPECT_EXIT(VAR_INI(1, 3001, 3001), ::testing::ExitedWithCode(0),
                "Too many running variables/fields, limit=200000");
}

TEST_F(RunningVars, RecordTypesThatContainThemselvesOrClaimTooManyFieldsStayBounded) {
    variable(3001, "S", TSELF, MEM_LOCAL, -4);
    variable(3002, "W", TWIDE, MEM_LOCAL, -16);
    instance(1, SK);
    VAR_INI(1, 3001, 3002);
    // S with its one field (not expanded again), W with the components in use only (14, 15).
    EXPECT_EQ(VRRNB, 2 + 1 + 2);
    VAR_SH();
    EXPECT_EQ(line(2), "NEXT <TSELF>");
}

TEST_F(RunningVars, HostileMemoryShowsAMarkerOrAValueAndNeverMore) {
    variable(1, "P", 1, MEM_SHARED, static_cast<int32_t>(UNMAPPED));                  // unmapped
    variable(2, "PP", 1, MEM_SHARED, static_cast<int32_t>(DATA), 0, 2);               // pointer to garbage
    variable(3, "S", TYPE_STRING, MEM_SHARED, static_cast<int32_t>(DATA + 0x10));     // huge length
    variable(4, "T", TYPE_STRING, MEM_SHARED, static_cast<int32_t>(DATA + 0x20));     // negative length
    variable(5, "D", 1, MEM_SHARED, static_cast<int32_t>(DATA + 0x40), ARR_DYNAMIC);  // absurd bounds
    variable(6, "E", TINNER, MEM_SHARED, static_cast<int32_t>(DATA + 0x80), ARR_DYNAMIC);  // 1000 dims
    variable(7, "C", TINNER, MEM_SHARED, static_cast<int32_t>(DATA + 0xC0), 0, 1);  // a cycle of pointers
    variable(8, "B", TINNER, MEM_BYREF, 8);                                         // frame of an unmapped SK
    VRBGBL = 8;
    memory.put_value<uint32_t>(DATA, UNMAPPED);
    memory.put_value<uint32_t>(DATA + 0x10, DATA + 0x400);
    memory.put_value<int32_t>(DATA + 0x14, 0x7FFFFFFF);
    memory.put_value<uint32_t>(DATA + 0x20, DATA + 0x400);
    memory.put_value<int32_t>(DATA + 0x24, -5);
    // No zero byte occurs in these 256 bytes, so the text does not end early by itself while the
    // length beside it is unusable.
    for (uint32_t k = 0; k < 0x100; ++k) memory.put_value<uint8_t>(DATA + 0x400 + k, 'a' + k % 26);
    descriptor(DATA + 0x40, UNMAPPED, INT32_MIN, INT32_MAX, 4);
    descriptor(DATA + 0x80, HEAP, 0, 3, 8);
    // The descriptor is well formed apart from this count, so the count alone must be what gets it
    // refused.
    memory.put_value<uint32_t>(DATA + 0x80 + FBARRAY::OFS_DIMENSIONS, 1000);
    // The pointer refers to itself. It is shown as a plain value and gets no fields, so nothing
    // follows it round.
    memory.put_value<uint32_t>(DATA + 0xC0, DATA + 0xC0);
    MEMCACHE_DROP();
    GLOBALS_LOAD(0);
    // The table has 12 records: eight variables plus X and Y for E and for B. B and its two fields
    // are the last three.
    EXPECT_EQ(VRR[VRRNB - 2].AD, 0u);  // B: the slot could not be read

    VAR_SH();
    // An unreadable plain value shows as 0, whereas an array without a usable descriptor gets the
    // "No valid value" marker, and so do its fields.
    EXPECT_EQ(line(1), "P <Shared / Integer>=0");
    EXPECT_EQ(line(2), "PP <Shared / ** Integer>=" + std::to_string(UNMAPPED));
    EXPECT_EQ(line(3).size(), std::string("S <Shared / String>=").size() + STRINGSHOWN);
    EXPECT_EQ(line(4).size(), std::string("T <Shared / String>=").size() + STRINGSHOWN);
    EXPECT_EQ(line(5), "D [ Dyn " + std::to_string(INT32_MIN) + "-" + std::to_string(INT32_MAX) + ":" +
                           std::to_string(INT32_MIN) + " ]<Shared / Integer>=0");
    EXPECT_EQ(line(6), "E [ Dyn array bad descriptor]<Shared / TINNER> No valid value");
    EXPECT_EQ(line(7), "X <Integer> No valid value");
    EXPECT_EQ(line(9), "C <Shared / * TINNER>=" + std::to_string(DATA + 0xC0));
}

TEST(FbArray, TheDescriptorIsReadWithItsDimensionsOrRefused) {
    MapMemory memory;
    memory.map(0x1000, MemoryCache::PAGE);
    DBGMEM_SET(&memory);
    MEMCACHE_DROP();
    const uint32_t at = 0x1000;
    // The offsets are written as numbers and not taken from FBARRAY, so a wrong constant there
    // cannot hide itself. The dimension table starts at 20 with 12 bytes for each dimension.
    memory.put_value<uint32_t>(at + 4, 0x5000);
    memory.put_value<uint32_t>(at + 16, 2);
    memory.put_value<int32_t>(at + 20 + 12 + 4, -3);
    memory.put_value<int32_t>(at + 20 + 12 + 8, 9);
    FBARRAY a;
    ASSERT_TRUE(FBARRAY_READ(at, a));
    EXPECT_EQ(a.PTR, 0x5000u);
    EXPECT_EQ(a.DIMTB[1].LBOUND, -3);
    EXPECT_EQ(a.DIMTB[1].UBOUND, 9);
    // The descriptor is otherwise unchanged: two dimensions were accepted and nine are refused.
    memory.put_value<uint32_t>(at + 16, 9);
    MEMCACHE_DROP();
    EXPECT_FALSE(FBARRAY_READ(at, a));
    EXPECT_FALSE(FBARRAY_READ(0xF0F0, a));
    // The earlier successful read left 0x5000 here, so the zero shows that a refused read does not
    // leave old contents behind.
    EXPECT_EQ(a.PTR, 0u);
    // The memory is local to this test, so it is detached before it goes out of scope.
    DBGMEM_SET(nullptr);
    MEMCACHE_DROP();
}

}  // namespace
}  // namespace sextant
