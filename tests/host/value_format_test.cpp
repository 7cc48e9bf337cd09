// The texts of values from their bytes: every predefined type at its edges, strings at the cut,
// pointers, enumerations, bit fields, arrays and whole variable lines, hostile memory, and the
// additional representations of the watches.
#include "inspect/value_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/memory_cache.h"
#include "host/map_memory.h"

namespace sextant {
namespace {

constexpr uint32_t DATA = 0x10000;  // two mapped pages of values
constexpr uint32_t PAGE = MemoryCache::PAGE;
// No test maps this address, so reads there fail. It stands for a garbage pointer, as opposed to
// 0, which means that there is no address.
constexpr uint32_t UNMAPPED = 0x70000;

// User types of the fixture tables.
constexpr int32_t COLORS = 20, COLORS_AGAIN = 21, MYTYPE = 22, BADENUM = 23;

// Points the value code at a fake memory and fills the global type, item and procedure tables it
// reads. Values are read through a cache that lasts for one stop, so a test that writes to
// `memory` directly has to call MEMCACHE_DROP before the next read; the poke helpers do it
// themselves. The tables outlive a test, which is why TearDown resets the counts and the verbose
// flag.
class ValueFormat : public ::testing::Test {
protected:
    MapMemory memory;

    void SetUp() override {
        TABLES_PREDEFINED();
        FLAGVERBOSE = 0;
        memory.map(DATA, 2 * PAGE);
        // The reader is handed a pointer to a member of this fixture, so TearDown passes nullptr
        // before that member is destroyed.
        DBGMEM_SET(&memory);
        MEMCACHE_DROP();

        // Items start at slot 1. The LB and UB of an enumeration are slots in this table, not item
        // values: COLORS covers slots 1 to 4, whose values are 1, 2, 4 and 2.
        CUDT[1] = item("RED", 1);
        CUDT[2] = item("GREEN", 2);
        CUDT[3] = item("BLUE", 4);
        CUDT[4] = item("AGAIN", 2);  // a duplicate value: the first item in order names it
        CUDTNB = 4;
        user_type(COLORS, "COLORS", 1, 4, 4, COLORS);
        user_type(COLORS_AGAIN, "COLORS", 1, 4, 4, COLORS);  // shares the first one's items
        // The empty range 0 to -1 and an EN of 0 make this a type without items. Its length of 8
        // is what the array tests use as the step between elements.
        user_type(MYTYPE, "MYTYPE", 0, -1, 8, 0);
        user_type(BADENUM, "BADENUM", -5, 500000, 4, BADENUM);  // garbage item range
        UDTMAX = BADENUM;
        // Clears the user slots below COLORS, so that a walk over the types up to UDTMAX meets
        // just the ones set here.
        for (int32_t t = TYPE_FIRSTUSER; t < COLORS; ++t) UDT[t] = TUDT();

        // The two start addresses are 4198400 and 4198912 in decimal, the form in which the
        // pointer tests expect them.
        PROCNB = 2;
        PROC[1].NM = "MAIN";
        PROC[1].DB = 0x401000;
        PROC[2].NM = "MYFUNC";
        PROC[2].DB = 0x401200;
    }
    void TearDown() override {
        DBGMEM_SET(nullptr);
        MEMCACHE_DROP();
        FLAGVERBOSE = 0;
        UDTMAX = 0;
        CUDTNB = 0;
        PROCNB = 0;
    }

    static TCUDT item(const char* name, int32_t value) {
        TCUDT c;
        c.NM = name;
        c.VAL() = value;
        return c;
    }
    static void user_type(int32_t t, const char* name, int32_t lb, int32_t ub, int32_t lg, int32_t en) {
        UDT[t] = TUDT();
        UDT[t].NM = name;
        UDT[t].LB = lb;
        UDT[t].UB = ub;
        UDT[t].LG = lg;
        UDT[t].EN = en;
    }

    // Puts `bytes` at `address` for the next read (the debuggee changed: the stop cache is dropped).
    template <typename T>
    void poke(uint32_t address, T value) {
        memory.put_value(address, value);
        MEMCACHE_DROP();
    }
    // With `terminated` false the text is stored without a closing zero, for the cases where the
    // cut or the end of the mapping has to stop the read.
    void poke_text(uint32_t address, const std::string& text, bool terminated = true) {
        memory.put_text(address, text, terminated);
        MEMCACHE_DROP();
    }
};

// Copies the object representation without any conversion, so a NaN, a negative zero or a denormal
// keeps its exact bits. The bytes come out in the byte order of the host.
template <typename T>
std::vector<uint8_t> bytes_of(T value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST_F(ValueFormat, PredefinedTypesAtTheirEdges) {
    struct Case {
        int32_t type;
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const double dinf = std::numeric_limits<double>::infinity();
    // A Single is shown with up to seven significant digits and a Double with up to sixteen. So
    // 1234567 stays plain while 16777216 has one digit too many and becomes 1.677722e+07, and 1e16
    // switches to an exponent in the same way. A NaN loses its sign but a zero keeps it, and a
    // nonzero Boolean byte such as 0x80 is True. Codes without a type, negative or far too large,
    // must give Unknown instead of indexing the table.
    const Case cases[] = {
        {1, bytes_of<int32_t>(INT32_MIN), "Integer>=-2147483648"},
        {1, bytes_of<int32_t>(INT32_MAX), "Integer>=2147483647"},
        {1, bytes_of<int32_t>(-1), "Integer>=-1"},
        {2, bytes_of<int8_t>(-128), "Byte>=-128"},
        {2, bytes_of<int8_t>(127), "Byte>=127"},
        {3, bytes_of<uint8_t>(255), "Ubyte>=255"},
        {3, bytes_of<uint8_t>(0), "Ubyte>=0"},
        {5, bytes_of<int16_t>(-32768), "Short>=-32768"},
        {5, bytes_of<int16_t>(32767), "Short>=32767"},
        {6, bytes_of<uint16_t>(65535), "Ushort>=65535"},
        {7, bytes_of<int32_t>(-7), "Void>=-7"},
        {8, bytes_of<uint32_t>(UINT32_MAX), "Uinteger>=4294967295"},
        {8, bytes_of<uint32_t>(0), "Uinteger>=0"},
        {9, bytes_of<int64_t>(INT64_MIN), "Longint>=-9223372036854775808"},
        {9, bytes_of<int64_t>(INT64_MAX), "Longint>=9223372036854775807"},
        {10, bytes_of<uint64_t>(UINT64_MAX), "Ulongint>=18446744073709551615"},
        {10, bytes_of<uint64_t>(0), "Ulongint>=0"},
        {11, bytes_of<float>(3.25f), "Single>=3.25"},
        {11, bytes_of<float>(0.1f), "Single>=0.1"},
        {11, bytes_of<float>(-1.5f), "Single>=-1.5"},
        {11, bytes_of<float>(0.0f), "Single>=0"},
        {11, bytes_of<float>(-0.0f), "Single>=-0"},
        {11, bytes_of<float>(1234567.0f), "Single>=1234567"},
        {11, bytes_of<float>(16777216.0f), "Single>=1.677722e+07"},
        {11, bytes_of<float>(123456789.0f), "Single>=1.234568e+08"},
        {11, bytes_of<float>(FLT_MAX), "Single>=3.402823e+38"},
        {11, bytes_of<float>(-FLT_MAX), "Single>=-3.402823e+38"},
        {11, bytes_of<float>(std::numeric_limits<float>::denorm_min()), "Single>=1.401298e-45"},
        {11, bytes_of<float>(std::numeric_limits<float>::infinity()), "Single>=Inf"},
        {11, bytes_of<float>(-std::numeric_limits<float>::infinity()), "Single>=-Inf"},
        {11, bytes_of<float>(fnan), "Single>=NaN"},
        {11, bytes_of<float>(-fnan), "Single>=NaN"},
        {12, bytes_of<double>(3.25), "Double>=3.25"},
        {12, bytes_of<double>(0.1), "Double>=0.1"},
        {12, bytes_of<double>(1.0 / 3), "Double>=0.3333333333333333"},
        {12, bytes_of<double>(1e16), "Double>=1e+16"},
        {12, bytes_of<double>(-0.0), "Double>=-0"},
        {12, bytes_of<double>(DBL_MAX), "Double>=1.797693134862316e+308"},
        {12, bytes_of<double>(std::numeric_limits<double>::denorm_min()), "Double>=4.940656458412465e-324"},
        {12, bytes_of<double>(dinf), "Double>=Inf"},
        {12, bytes_of<double>(-dinf), "Double>=-Inf"},
        {12, bytes_of<double>(std::numeric_limits<double>::quiet_NaN()), "Double>=NaN"},
        {16, bytes_of<uint8_t>(0), "Boolean>=False"},
        {16, bytes_of<uint8_t>(1), "Boolean>=True"},
        {16, bytes_of<uint8_t>(0x80), "Boolean>=True"},
        {15, bytes_of<uint32_t>(0x12345678), "fb_Object>="},
        {0, bytes_of<uint32_t>(5), "Unknown>"},
        {-3, bytes_of<uint32_t>(5), "Unknown>"},
        {90000, bytes_of<uint32_t>(5), "Unknown>"},
        {MYTYPE, bytes_of<uint32_t>(5), "MYTYPE>"},
    };
    for (const Case& c : cases) {
        memory.map(DATA, 16);
        memory.put(DATA, c.bytes.data(), c.bytes.size());
        // The cases share one address, so without the drop a case could be answered with the
        // cached bytes of the one before it.
        MEMCACHE_DROP();
        EXPECT_EQ(VAR_SH2(c.type, DATA, 0, ""), c.text) << "type " << c.type;
    }
}

TEST_F(ValueFormat, ARefreshReadsEachPageOnceAndADropShowsTheNewValues) {
    // 200 Integers take 800 bytes and stay in the first page. The string descriptor and its
    // characters go to the second, so one refresh touches two mapped pages.
    for (uint32_t i = 0; i < 200; ++i) memory.put_value<int32_t>(DATA + 4 * i, static_cast<int32_t>(i) - 100);
    memory.put_value<uint32_t>(DATA + 0x1000, DATA + 0x1100);
    memory.put_text(DATA + 0x1100, "text");
    MEMCACHE_DROP();
    // Taken after the setup so that the difference counts just the reads made by the refreshes.
    const int before = memory.reads;
    for (int refresh = 0; refresh < 3; ++refresh) {
        for (uint32_t i = 0; i < 200; ++i) {
            ASSERT_EQ(VAR_SH2(1, DATA + 4 * i, 0, ""), "Integer>=" + std::to_string(int(i) - 100));
        }
        // The test stores the data pointer of the descriptor but no length, and the text is still
        // expected in full: its closing zero ends it.
        ASSERT_EQ(VAR_SH2(13, DATA + 0x1000, 0, ""), "String>=text");
        // A failed read has to be remembered as well. If it were tried again on each of the three
        // refreshes, the count below would be 5 instead of 3.
        ASSERT_EQ(VAR_SH2(7, UNMAPPED, 1, ""), "* Void>=0");
    }
    EXPECT_EQ(memory.reads - before, 3) << "the two pages of values and the unreadable one";

    memory.put_value<int32_t>(DATA, 42);  // the debuggee ran
    MEMCACHE_DROP();
    EXPECT_EQ(VAR_SH2(1, DATA, 0, ""), "Integer>=42");
}

TEST_F(ValueFormat, NoAddressAndUnreadableMemory) {
    // Address 0 means the place of the value is unknown, and the line then says so without an
    // equals sign. An address that merely fails to read still gets an equals sign and the zero
    // value of its type.
    EXPECT_EQ(VAR_SH2(1, 0, 0, ""), "Integer> No valid value");
    EXPECT_EQ(VAR_SH2(1, 0, 2, ""), "** Integer> No valid value");
    // What cannot be read shows as 0, an empty text or False, never a stale or random value.
    EXPECT_EQ(VAR_SH2(1, UNMAPPED, 0, ""), "Integer>=0");
    EXPECT_EQ(VAR_SH2(12, UNMAPPED, 0, ""), "Double>=0");
    EXPECT_EQ(VAR_SH2(16, UNMAPPED, 0, ""), "Boolean>=False");
    EXPECT_EQ(VAR_SH2(4, UNMAPPED, 0, ""), "Zstring>=");
    EXPECT_EQ(VAR_SH2(13, UNMAPPED, 0, ""), "String>=");
    // The unreadable value counts as 0, and COLORS has no item with the value 0.
    EXPECT_EQ(VAR_SH2(COLORS, UNMAPPED, 0, ""), "COLORS>=0 >> Unknown Enum value");
    EXPECT_EQ(VAR_SH2(1, UNMAPPED, 1, ""), "* Integer>=0");
    // A value that straddles the end of the address space.
    EXPECT_EQ(VAR_SH2(9, 0xFFFFFFFC, 0, ""), "Longint>=0");
}

TEST_F(ValueFormat, StringsAreCutAtSeventyCharacters) {
    const std::string seventy(70, 'x');
    struct Case {
        int32_t type;
        std::string stored;
        bool terminated;
        std::string shown;
    };
    // Lengths of 69, 70 and 71 sit on both sides of the cut, and nothing is added to mark a cut
    // text. The explicit length of 5 keeps the zero inside "ab\0cd"; without it the C++ string
    // would already end at "ab" and the case would test nothing new.
    const Case cases[] = {
        {4, std::string(69, 'a'), true, std::string(69, 'a')},
        {4, seventy, true, seventy},
        {4, seventy + "y", true, seventy},
        {4, std::string(300, 'b'), false, std::string(70, 'b')},
        {4, "", true, ""},
        {4, "ab", true, "ab"},
        {4, std::string("ab\0cd", 5), true, "ab"},
        {14, seventy + "zzz", true, seventy},
        {14, "fixed", true, "fixed"},
    };
    for (const Case& c : cases) {
        memory.map(DATA, 400);
        poke_text(DATA, c.stored, c.terminated);
        const std::string name = c.type == 4 ? "Zstring>=" : "Fstring>=";
        EXPECT_EQ(VAR_SH2(c.type, DATA, 0, ""), name + c.shown) << c.stored;
    }
}

TEST_F(ValueFormat, StringDescriptors) {
    // The descriptor starts with the data address, followed by the length at +4 and another word
    // at +8.
    constexpr uint32_t DESC = DATA + 0x100, CHARS = DATA + 0x200;
    struct Case {
        uint32_t data;
        int32_t length;
        std::string chars;
        std::string shown;
    };
    // The shown text follows the characters and the cut, not the stored length: INT32_MAX and -40
    // both give 70 characters. The last address leaves 16 bytes below the top of the address
    // space, so a read of 70 characters from there would run past it.
    const Case cases[] = {
        {CHARS, 5, "hello", "hello"},
        {0, 0, "", ""},                                                   // never assigned
        {CHARS, 0, "", ""},                                               // assigned the empty text
        {CHARS, 71, std::string(71, 's'), std::string(70, 's')},          // beyond the cut
        {CHARS, INT32_MAX, std::string(500, 'h'), std::string(70, 'h')},  // huge length
        {CHARS, -40, std::string(100, 'n'), std::string(70, 'n')},        // negative length
        {UNMAPPED, 10, "", ""},                                           // garbage data address
        {0xFFFFFFF0, 10, "", ""},
    };
    for (const Case& c : cases) {
        memory.map(CHARS, 600);
        poke_text(CHARS, c.chars);
        poke<uint32_t>(DESC, c.data);
        poke<int32_t>(DESC + 4, c.length);
        poke<int32_t>(DESC + 8, c.length);
        EXPECT_EQ(VAR_SH2(13, DESC, 0, ""), "String>=" + c.shown) << c.length;
    }
}

TEST_F(ValueFormat, TextsNearTheEndOfAMappingShowWhatIsReadable) {
    // Three bytes remain before the end. "ab" and its zero fill them exactly, and so does "abc"
    // without a zero. A single read of the full 70 characters would fail in both cases, so the
    // reader has to keep the part that can be read.
    const uint32_t last = DATA + 2 * PAGE - 3;  // the next page is not mapped
    poke_text(last, "ab", true);
    EXPECT_EQ(VAR_SH2(4, last, 0, ""), "Zstring>=ab");
    poke_text(last, "abc", false);
    EXPECT_EQ(VAR_SH2(4, last, 0, ""), "Zstring>=abc");
}

TEST_F(ValueFormat, LongTextsAndWideTexts) {
    memory.map(DATA, 2 * PAGE);
    poke_text(DATA, std::string(1500, 'q'));
    // The second argument is the greatest number of characters returned: 32000 leaves the 1500
    // stored ones whole, 1000 cuts them and 0 gives an empty text. The limit of seventy belongs to
    // the value lines, not to this call.
    EXPECT_EQ(VAR_ZSTRING(DATA, 32000).size(), 1500u);
    EXPECT_EQ(VAR_ZSTRING(DATA, 1000).size(), 1000u);
    EXPECT_EQ(VAR_ZSTRING(DATA, 0), "");

    // UTF-16 units, the last one being the terminator. The values above 0xFF show that both bytes
    // of a unit are kept, and the limit counts units, not bytes.
    const std::vector<uint16_t> units = {0x48, 0x0100, 0x20AC, 0x69, 0};
    memory.put(DATA, units.data(), units.size() * 2);
    MEMCACHE_DROP();
    EXPECT_EQ(VAR_WSTRING(DATA, 32000), (std::u16string{0x48, 0x0100, 0x20AC, 0x69}));
    EXPECT_EQ(VAR_WSTRING(DATA, 2), (std::u16string{0x48, 0x0100}));
    EXPECT_EQ(VAR_WSTRING(UNMAPPED, 100), u"");
    // Unterminated up to the end of the mapping: the readable units, nothing beyond.
    for (uint32_t a = DATA; a < DATA + 2 * PAGE; a += 2) memory.put_value<uint16_t>(a, 0x41);
    MEMCACHE_DROP();
    // Six bytes before the end hold three units, so three letters come back although 1000 were
    // allowed.
    EXPECT_EQ(VAR_WSTRING(DATA + 2 * PAGE - 6, 1000), u"AAA");
}

TEST_F(ValueFormat, Pointers) {
    // The number is 0x402000, which is not the start of a procedure in the table. A pointer line
    // shows the address held by the pointer and not the value it points at, which is why a pointer
    // to a Zstring also shows a number.
    poke<uint32_t>(DATA, 4202496);
    EXPECT_EQ(VAR_SH2(1, DATA, 1, ""), "* Integer>=4202496");
    EXPECT_EQ(VAR_SH2(1, DATA, 2, ""), "** Integer>=4202496");
    EXPECT_EQ(VAR_SH2(MYTYPE, DATA, 1, ""), "* MYTYPE>=4202496");
    EXPECT_EQ(VAR_SH2(4, DATA, 1, ""), "* Zstring>=4202496");
    // Codes above 200 are procedure pointers: 201 is one level to a Sub, 221 and 222 are one and
    // two levels to a Function. The return type, here 1, does not appear in the text.
    EXPECT_EQ(VAR_SH2(7, DATA, 201, ""), "* Sub>=4202496");
    EXPECT_EQ(VAR_SH2(1, DATA, 222, ""), "** Function>=4202496");
    poke<uint32_t>(DATA, 0x401200);
    // 0x401200 is 4198912, the start of MYFUNC. The name is added for procedure codes and just on
    // an exact match: one byte further, at 0x401201, the bare number is shown.
    EXPECT_EQ(VAR_SH2(1, DATA, 221, ""), "* Function>=4198912 >> MYFUNC");
    EXPECT_EQ(VAR_SH2(7, DATA, 201, ""), "* Sub>=4198912 >> MYFUNC");
    EXPECT_EQ(VAR_SH2(1, DATA, 1, ""), "* Integer>=4198912") << "a data pointer is not named";
    poke<uint32_t>(DATA, 0x401201);  // not the start of a procedure
    EXPECT_EQ(VAR_SH2(1, DATA, 221, ""), "* Function>=4198913");
    poke<uint32_t>(DATA, 0);
    EXPECT_EQ(VAR_SH2(1, DATA, 1, ""), "* Integer>=0");
    EXPECT_EQ(PROC_NAME(0x401000), "4198400 >> MAIN");
    EXPECT_EQ(PROC_NAME(1), "1");
}

TEST_F(ValueFormat, ACycleOfPointersShowsEachPointerOnce) {
    // p -> q -> p: each value shows the pointer it holds; nothing follows the chain.
    poke<uint32_t>(DATA, DATA + 4);
    poke<uint32_t>(DATA + 4, DATA);
    poke<uint32_t>(DATA + 8, DATA + 8);  // points at itself
    EXPECT_EQ(VAR_SH2(1, DATA, 2, ""), "** Integer>=" + std::to_string(DATA + 4));
    EXPECT_EQ(VAR_SH2(1, DATA + 4, 2, ""), "** Integer>=" + std::to_string(DATA));
    // 199 lies below the procedure codes and therefore still means that many levels, one asterisk
    // for each.
    EXPECT_EQ(VAR_SH2(1, DATA + 8, 199, ""), std::string(199, '*') + " Integer>=" + std::to_string(DATA + 8));
}

TEST_F(ValueFormat, Enumerations) {
    struct Case {
        int32_t type;
        int32_t value;
        const char* text;
    };
    // The items are searched in slot order, so the value 2 is GREEN from slot 2 and not AGAIN from
    // slot 4. The value 3 lies between existing items and must not be rounded to a neighbour.
    // BADENUM claims slots -5 to 500000; limited to the four filled slots, it still finds GREEN
    // and ends cleanly on a value that no item has.
    const Case cases[] = {
        {COLORS, 2, "COLORS>=2 >> GREEN"},
        {COLORS, 4, "COLORS>=4 >> BLUE"},
        {COLORS, 3, "COLORS>=3 >> Unknown Enum value"},
        {COLORS, -1, "COLORS>=-1 >> Unknown Enum value"},
        {COLORS, INT32_MIN, "COLORS>=-2147483648 >> Unknown Enum value"},
        {COLORS_AGAIN, 1, "COLORS>=1 >> RED"},
        {BADENUM, 2, "BADENUM>=2 >> GREEN"},  // the range is cut to the table
        {BADENUM, 123456789, "BADENUM>=123456789 >> Unknown Enum value"},
    };
    for (const Case& c : cases) {
        poke<int32_t>(DATA, c.value);
        EXPECT_EQ(VAR_SH2(c.type, DATA, 0, ""), c.text) << c.value;
    }
    // The type index is checked before the table is used: -1 and TYPEMAX both count as outside.
    EXPECT_EQ(ENUM_FIND(-1, 2), "Unknown Enum value");
    EXPECT_EQ(ENUM_FIND(TYPEMAX, 2), "Unknown Enum value");
    poke<int32_t>(DATA, 2);
    EXPECT_EQ(VAR_SH2(COLORS, DATA, 1, ""), "* COLORS>=2") << "a pointer to an enumeration is a pointer";
}

TEST_F(ValueFormat, TheEnumerationListNamesEachFirstOccurrenceOnce) {
    // Replaces the garbage range with slot 3 alone, so the second group consists of BLUE.
    user_type(BADENUM, "BADENUM", 3, 3, 4, BADENUM);
    const std::vector<ENUM_ROW> rows = ENUM_SHOW_ROWS();
    // The type name stands on the first row of a group, and a blank row closes the group.
    // COLORS_AGAIN has no group of its own because its EN points to COLORS, and MYTYPE has none
    // because it is not an enumeration. AGAIN is listed although its value repeats that of GREEN:
    // the rows go by slot, not by value.
    const std::vector<std::vector<std::string>> expected = {
        {"COLORS", "RED", "1"}, {"", "GREEN", "2"},       {"", "BLUE", "4"}, {"", "AGAIN", "2"},
        {"", "", ""},           {"BADENUM", "BLUE", "4"}, {"", "", ""},
    };
    // An assertion rather than an expectation, because the loop indexes `expected` with the row
    // numbers of `rows`.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].NAME, expected[i][0]) << i;
        EXPECT_EQ(rows[i].ITEM, expected[i][1]) << i;
        EXPECT_EQ(rows[i].VALUE, expected[i][2]) << i;
    }
}

TEST_F(ValueFormat, VerboseParts) {
    FLAGVERBOSE = 255;
    poke<int32_t>(DATA, 5);
    const std::string at = std::to_string(DATA);
    // The brackets hold the size, the text passed by the caller and the address. The caller's text
    // is inserted as it stands, so it has to bring its own closing " / ".
    EXPECT_EQ(VAR_SH2(1, DATA, 0, "-12 / "), "Integer>[sz 4 / -12 / " + at + "]=5");
    poke<double>(DATA + 16, 2.5);
    EXPECT_EQ(VAR_SH2(12, DATA + 16, 0, ""), "Double>[sz 8 / " + std::to_string(DATA + 16) + "]=2.5");
    // The size shown for a pointer is the 4 bytes of the pointer itself, not the 8 of the Double
    // it points at.
    EXPECT_EQ(VAR_SH2(12, DATA, 1, ""), "* Double>[sz4 / " + at + "]=5");
    EXPECT_EQ(VAR_SH2(1, 0, 0, "8 / "), "Integer>[sz 4 / 8 / 0] No valid value");
}

TEST_F(ValueFormat, BitFields) {
    struct Case {
        uint32_t ofb;
        uint32_t lg;
        std::vector<uint8_t> bytes;
        const char* value;
    };
    // The value is the stored bytes, lowest first, shifted right by `ofb` and masked to `lg` bits.
    // For {6, 4} the bytes C0 03 make 0x03C0, which shifted by 6 gives 15. For {3, 32} the field
    // ends at bit 35, so five bytes are needed and a 32-bit read would lose the top three bits. A
    // length of 0 gives 0.
    const Case cases[] = {
        {0, 3, {0x05}, "5"},           {0, 1, {0xFE}, "0"},
        {7, 1, {0x80}, "1"},           {5, 3, {0xA0}, "5"},  // the top bits of the byte
        {0, 8, {0xFF}, "255"},                               // the whole byte
        {6, 4, {0xC0, 0x03}, "15"},                          // across the byte boundary: all four bits
        {4, 8, {0x30, 0x0A}, "163"},                         // 0xA3 split over two bytes
        {0, 16, {0x34, 0x12}, "4660"}, {3, 32, {0xF8, 0xFF, 0xFF, 0xFF, 0x07}, "4294967295"},
        {0, 0, {0xFF}, "0"},           {9, 3, {0x00, 0x0E}, "7"},  // a bit position beyond the first byte
    };
    TCUDT c;
    c.NM = "F";
    c.TYP = TYPE_BITFIELD;
    c.OFS = 4;
    for (const Case& k : cases) {
        memory.map(DATA, 16);
        memory.put(DATA + 4, k.bytes.data(), k.bytes.size());
        MEMCACHE_DROP();
        c.OFB = k.ofb;
        c.LG = k.lg;
        // The address passed already includes the offset of 4. The offset text matters just for
        // the verbose form, so it leaves no trace here.
        EXPECT_EQ(VAR_BITFIELD(c, DATA + 4, "4 / "), std::string("<BITFIELD>=") + k.value)
            << k.ofb << "," << k.lg;
    }
    EXPECT_EQ(VAR_BITFIELD(c, 0, ""), "<BITFIELD> No valid value");
    c.OFB = 0;
    // 64 is the width at which a mask cannot be made by shifting a 64-bit 1 by the width, since
    // such a shift is undefined in C++.
    c.LG = 64;
    EXPECT_EQ(VAR_BITFIELD(c, UNMAPPED, ""), "<BITFIELD>=0");
    FLAGVERBOSE = 255;
    c.LG = 3;
    poke<uint8_t>(DATA + 4, 0x05);
    EXPECT_EQ(VAR_BITFIELD(c, DATA + 4, "4 / "), "<BITFIELD>[sz 1 / 4 / " + std::to_string(DATA + 4) + "]=5");
}

TEST_F(ValueFormat, FixedArraysSelectTheRowMajorElement) {
    // DM is the number of dimensions and NLU holds the lower and upper bound of each. Both bounds
    // belong to the array, so 0 to 10 is eleven elements.
    ARR[1].DM = 1;
    ARR[1].NLU[0] = {0, 10};
    ARR[2].DM = 2;
    ARR[2].NLU[0] = {1, 3};
    ARR[2].NLU[1] = {0, 5};
    ARR[3].DM = 2;
    ARR[3].NLU[0] = {0, 2};
    ARR[3].NLU[1] = {0, 3};

    VAR_INDEXES ix = {3, 0, 0, 0, 0};
    // The arguments are the array number, the start address, the element address of the previous
    // refresh, the element type, its pointer code, the indexes and the tracking variables. Index 3
    // of an Integer array lies 3 * 4 = 12 bytes in.
    VAR_ARRAYPART part = VAR_ARRAY(1, DATA, 0, 1, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ 0-10:3 ]");
    EXPECT_EQ(part.AD, DATA + 12);
    EXPECT_FALSE(part.PROPAGATE);

    ix = {1, 2, 0, 0, 0};
    // The last index varies fastest and the lower bound is taken off first: (1 - 1) * 6 + (2 - 0)
    // = 2 elements, or 8 bytes for a Single.
    part = VAR_ARRAY(2, DATA, 0, 11, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ 1-3:1 0-5:2 ]");
    EXPECT_EQ(part.AD, DATA + 8);

    ix = {1, 2, 0, 0, 0};
    // The second dimension has four elements, so the indexes 1 and 2 give 1 * 4 + 2 = 6. The calls
    // below keep this 6 and change just the element size: 4 for a pointer, 1 for a Byte, 8 for
    // MYTYPE.
    part = VAR_ARRAY(3, DATA, 0, 1, 0, ix, nullptr);
    EXPECT_EQ(part.AD, DATA + 6 * 4);
    part = VAR_ARRAY(3, DATA, 0, 2, 1, ix, nullptr);  // Byte pointers step by 4
    EXPECT_EQ(part.AD, DATA + 6 * 4);
    part = VAR_ARRAY(3, DATA, 0, 2, 0, ix, nullptr);
    EXPECT_EQ(part.AD, DATA + 6);
    part = VAR_ARRAY(3, DATA, 0, MYTYPE, 0, ix, nullptr);
    EXPECT_EQ(part.AD, DATA + 6 * 8);
    EXPECT_TRUE(part.PROPAGATE) << "an element of records moves its fields";
    // The start address 0 must stay 0. Adding the 48 bytes of the element offset would produce an
    // address that looks real, and the fields would be read from it.
    part = VAR_ARRAY(3, 0, 0, MYTYPE, 0, ix, nullptr);
    EXPECT_EQ(part.AD, 0u) << "an element of an array at an unknown place has no address";
    EXPECT_TRUE(part.PROPAGATE);
}

TEST_F(ValueFormat, TrackedIndexesFollowTheirVariableWithinTheBounds) {
    ARR[1].DM = 2;
    ARR[1].NLU[0] = {0, 10};
    ARR[1].NLU[1] = {1, 4};
    // One entry per dimension, giving the type and the address of the variable that drives the
    // index.
    VAR_TRACKS tracks{};
    tracks[0] = {1, DATA + 0x40};   // an Integer index variable
    tracks[1] = {11, DATA + 0x44};  // a Single one
    struct Case {
        int32_t first;
        float second;
        const char* text;
    };
    // A tracked value is limited to the bounds of its dimension: 11 becomes 10 and -5 becomes 0.
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Infinity has to end at the
    // upper bound and NaN at 1, and both need handling before a conversion to an integer, which is
    // undefined in C++ for values that do not fit.
    const Case cases[] = {
        {4, 2.0f, "[ 0-10:4 1-4:2 ]"},
        {11, 9.0f, "[ 0-10:10 1-4:4 ]"},
        {-5, -1.0f, "[ 0-10:0 1-4:1 ]"},
        {INT32_MAX, 2.5f, "[ 0-10:10 1-4:2 ]"},
        {7, 3.5f, "[ 0-10:7 1-4:4 ]"},
        {7, std::numeric_limits<float>::infinity(), "[ 0-10:7 1-4:4 ]"},
        {7, std::numeric_limits<float>::quiet_NaN(), "[ 0-10:7 1-4:1 ]"},
    };
    for (const Case& c : cases) {
        poke<int32_t>(DATA + 0x40, c.first);
        poke<float>(DATA + 0x44, c.second);
        VAR_INDEXES ix = {0, 1, 0, 0, 0};
        EXPECT_EQ(VAR_ARRAY(1, DATA, 0, 1, 0, ix, &tracks).TEXT, c.text);
    }
    // A dimension without a tracking variable keeps its own index.
    tracks[1] = {};
    poke<int32_t>(DATA + 0x40, 2);
    VAR_INDEXES ix = {0, 3, 0, 0, 0};
    EXPECT_EQ(VAR_ARRAY(1, DATA, 0, 1, 0, ix, &tracks).TEXT, "[ 0-10:2 1-4:3 ]");
}

// Adds an array descriptor in the fake memory at DESC, with the elements at STORE. Even eight
// dimensions take 20 + 8 * 12 = 116 bytes, so the descriptor does not run into the elements.
class DynamicArray : public ValueFormat {
protected:
    static constexpr uint32_t DESC = DATA + 0x100;
    static constexpr uint32_t STORE = DATA + 0x400;

    // Writes the address words at +0 and +4, the number of dimensions at +16 and, from +20, twelve
    // bytes per dimension: element count, lower bound, upper bound. Passing 0 for `dims` stores
    // the number of bounds given; another value stores a count that may contradict them.
    void describe(uint32_t ptr, std::vector<std::pair<int32_t, int32_t>> bounds, uint32_t dims = 0) {
        memory.put_value<uint32_t>(DESC, ptr);
        memory.put_value<uint32_t>(DESC + 4, ptr);
        memory.put_value<uint32_t>(DESC + 16, dims != 0 ? dims : static_cast<uint32_t>(bounds.size()));
        for (size_t d = 0; d < bounds.size(); ++d) {
            // Unsigned on purpose of the range: bounds from INT32_MIN to INT32_MAX wrap to a count
            // of 0, where signed arithmetic would overflow.
            const uint32_t elements = static_cast<uint32_t>(bounds[d].second) - bounds[d].first + 1;
            memory.put_value<uint32_t>(DESC + 20 + 12 * d, elements);
            memory.put_value<int32_t>(DESC + 24 + 12 * d, bounds[d].first);
            memory.put_value<int32_t>(DESC + 28 + 12 * d, bounds[d].second);
        }
        MEMCACHE_DROP();
    }
};

TEST_F(DynamicArray, NotDefinedThenAllocatedThenRedimensioned) {
    VAR_INDEXES ix{};
    describe(0, {});
    VAR_ARRAYPART part = VAR_ARRAY(ARR_DYNAMIC, DESC, 0, 1, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ Dyn array not defined]");
    EXPECT_EQ(part.AD, 0u);
    EXPECT_FALSE(part.PROPAGATE);
    EXPECT_EQ(VAR_ARRAY(ARR_DYNAMIC, 0, 0, 1, 0, ix, nullptr).TEXT, "[ Dyn array not defined]");

    // Allocated: the first refresh shows the first element, whatever the indexes held.
    describe(STORE, {{5, 9}, {-2, 2}});
    // The third argument of the next call is 0, meaning that there was no element before. The
    // array therefore counts as newly allocated, and the indexes 7 and 1 are replaced by the lower
    // bounds 5 and -2.
    ix = {7, 1, 0, 0, 0};
    part = VAR_ARRAY(ARR_DYNAMIC, DESC, 0, 1, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ Dyn 5-9:5 -2-2:-2 ]");
    EXPECT_EQ(part.AD, STORE);

    // Set again because the call before wrote the lower bounds back into `ix`. With the previous
    // element address passed in, the indexes are now kept.
    ix = {7, 1, 0, 0, 0};
    part = VAR_ARRAY(ARR_DYNAMIC, DESC, part.AD, 1, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ Dyn 5-9:7 -2-2:1 ]");
    // Row 7 is two rows past the lower bound 5, a row has five elements, and column 1 is three
    // past -2, so the element is number 13, 52 bytes in.
    EXPECT_EQ(part.AD, STORE + 4 * (2 * 5 + 3));

    // Redim to smaller bounds pulls the indexes inside.
    describe(STORE, {{5, 6}, {-1, 0}});
    ix = {9, 2, 0, 0, 0};
    part = VAR_ARRAY(ARR_DYNAMIC, DESC, part.AD, 1, 0, ix, nullptr);
    EXPECT_EQ(part.TEXT, "[ Dyn 5-6:6 -1-0:0 ]");
    // The limited indexes are written back to the caller, so the next refresh starts from 6 and 0
    // instead of the old 9 and 2.
    EXPECT_EQ(ix[0], 6);
    EXPECT_EQ(ix[1], 0);

    // Erased again: the element goes, and its fields with it.
    describe(0, {});
    // With an element type that has fields, PROPAGATE stays true although the address is now 0:
    // the fields have to learn that their record is gone.
    part = VAR_ARRAY(ARR_DYNAMIC, DESC, part.AD, MYTYPE, 0, ix, nullptr);
    EXPECT_EQ(part.AD, 0u);
    EXPECT_TRUE(part.PROPAGATE);
}

TEST_F(DynamicArray, AbsurdDescriptorsShowAMarkerAndNeverOverrun) {
    VAR_INDEXES ix{};
    struct Case {
        uint32_t dims;
        std::vector<std::pair<int32_t, int32_t>> bounds;
        const char* text;
        bool element;
    };
    // Eight dimensions is the largest count accepted here, while 9, 0 and 0xFFFFFFFF give the
    // marker. The tests fill in five indexes, so a descriptor with eight dimensions also checks
    // that the rest show their lower bound. The bounds 10 to 2 hold no element, hence the text is
    // built but the address is 0.
    const Case cases[] = {
        {0xFFFFFFFF, {{0, 1}}, "[ Dyn array bad descriptor]", false},
        {9, {{0, 1}}, "[ Dyn array bad descriptor]", false},
        {0, {}, "[ Dyn array bad descriptor]", false},
        {1, {{INT32_MIN, INT32_MAX}}, "[ Dyn -2147483648-2147483647:-2147483648 ]", true},
        {1, {{10, 2}}, "[ Dyn 10-2:2 ]", false},  // no element in an empty dimension
        {8,
         {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
         "[ Dyn 0-1:0 0-1:0 0-1:0 0-1:0 0-1:0 0-1:0 0-1:0 0-1:0 ]",
         true},
    };
    for (const Case& c : cases) {
        describe(STORE, c.bounds, c.dims);
        // `describe` reads a count of 0 as a request to count the bounds, so the exact number of
        // the case is put in place here. It is written after the drop inside `describe`, and the
        // cache has to be dropped once more.
        memory.put_value<uint32_t>(DESC + 16, c.dims);
        MEMCACHE_DROP();
        ix = {0, 0, 0, 0, 0};
        const VAR_ARRAYPART part = VAR_ARRAY(ARR_DYNAMIC, DESC, 0, 1, 0, ix, nullptr);
        EXPECT_EQ(part.TEXT, c.text) << c.dims;
        EXPECT_EQ(part.AD != 0, c.element) << c.dims;
    }
    // Huge indexes into huge bounds wrap in 32 bits like the debuggee's own arithmetic.
    describe(STORE, {{INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}});
    // STORE is passed as the previous address, so these indexes are kept instead of being reset to
    // the lower bounds. Both dimensions span 2^32 elements, which is 0 in 32 bits, so the element
    // number is -1 and the offset for a Double is -8.
    VAR_INDEXES far = {INT32_MAX, INT32_MAX, 0, 0, 0};
    const VAR_ARRAYPART part = VAR_ARRAY(ARR_DYNAMIC, DESC, STORE, 12, 0, far, nullptr);
    EXPECT_EQ(part.TEXT, "[ Dyn -2147483648-2147483647:2147483647 -2147483648-2147483647:2147483647 ]");
    // Searching backwards from position 0 is a test for the start of the text. Just the type is
    // compared, because the value depends on whatever lies at the wrapped address.
    EXPECT_EQ(VAR_SH2(12, part.AD, 0, "").rfind("Double>=", 0), 0u);
    // A descriptor that cannot be read reads as not defined.
    EXPECT_EQ(VAR_ARRAY(ARR_DYNAMIC, UNMAPPED, 0, 1, 0, ix, nullptr).TEXT, "[ Dyn array not defined]");
    // A descriptor whose bounds table runs off the mapping reads its bounds as 0.
    const uint32_t edge = DATA + 2 * PAGE - 24;
    memory.put_value<uint32_t>(edge + 4, STORE);
    memory.put_value<uint32_t>(edge + 16, 2);
    MEMCACHE_DROP();
    EXPECT_EQ(VAR_ARRAY(ARR_DYNAMIC, edge, 0, 1, 0, ix, nullptr).TEXT, "[ Dyn 0-0:0 0-0:0 ]");
}

TEST_F(DynamicArray, TrackedIndexesOfADynamicArray) {
    describe(STORE, {{1, 5}});
    VAR_TRACKS tracks{};
    tracks[0] = {1, DATA + 0x40};
    poke<int32_t>(DATA + 0x40, 4);
    VAR_INDEXES ix{};
    // First refresh after allocation: the first element.
    VAR_ARRAYPART part = VAR_ARRAY(ARR_DYNAMIC, DESC, 0, 1, 0, ix, &tracks);
    EXPECT_EQ(part.TEXT, "[ Dyn 1-5:1 ]");
    part = VAR_ARRAY(ARR_DYNAMIC, DESC, part.AD, 1, 0, ix, &tracks);
    EXPECT_EQ(part.TEXT, "[ Dyn 1-5:4 ]");
    poke<int32_t>(DATA + 0x40, 99);
    EXPECT_EQ(VAR_ARRAY(ARR_DYNAMIC, DESC, part.AD, 1, 0, ix, &tracks).TEXT, "[ Dyn 1-5:5 ]");
}

// Whole lines of the variable tree, built from the tables as the tree does for its records.
class VariableLines : public ValueFormat {
protected:
    // `vr` is the index of a variable, `ad` the address of its value and `ini` the start of an
    // array or its descriptor. The propagate result is dropped here; the field test below calls
    // VAR_SH1_LINE itself to check it.
    std::string line(int32_t vr, uint32_t ad, uint32_t ini = 0, VAR_INDEXES ix = {}) {
        VAR_LINEIN r;
        r.VR = vr;
        r.AD = ad;
        r.INI = ini;
        r.IX = ix;
        bool propagate = false;
        return VAR_SH1_LINE(r, propagate);
    }
    static void variable(int32_t i, const char* name, int32_t typ, uint8_t mem, int32_t adr, int32_t pt = 0,
                         int32_t arr = 0) {
        // Starts from an empty entry so that nothing set by an earlier test, such as an array
        // number, remains in the slot.
        VRB[i] = TVRB();
        VRB[i].NM = name;
        VRB[i].TYP = typ;
        VRB[i].MEM = mem;
        VRB[i].ADR = adr;
        VRB[i].PT = pt;
        VRB[i].ARR = arr;
    }
};

TEST_F(VariableLines, TheLinesOfEachKind) {
    poke<int32_t>(DATA, 5);
    poke<double>(DATA + 8, 3.25);
    poke<uint32_t>(DATA + 16, DATA + 0x200);
    poke_text(DATA + 0x200, "hello");
    poke<uint32_t>(DATA + 32, 0x401200);
    poke<int32_t>(DATA + 36, 2);
    poke<float>(DATA + 0x300 + 8, 1.5f);
    poke<int32_t>(DATA + 0x400 + 12, 7);
    ARR[1].DM = 1;
    ARR[1].NLU[0] = {0, 10};
    ARR[2].DM = 2;
    ARR[2].NLU[0] = {1, 3};
    ARR[2].NLU[1] = {0, 5};

    // The address in the table is just the offset printed in the verbose form. The real address of
    // a value is passed to `line` separately, which is why the negative offsets of locals never
    // reach a read.
    variable(3001, "I", 1, MEM_LOCAL, -12);
    variable(1, "G", 12, MEM_SHARED, DATA + 8);
    variable(3002, "S", 13, MEM_BYVAL, 8);
    variable(3003, "P", 1, MEM_STATIC, DATA + 24, 2);
    variable(3004, "FP", 1, MEM_LOCAL, -4, 221);
    variable(3005, "A", 1, MEM_LOCAL, -60, 0, 1);
    variable(3006, "M", 11, MEM_LOCAL, -80, 0, 2);
    variable(3007, "D", 1, MEM_LOCAL, -100, 0, ARR_DYNAMIC);
    variable(2, "C", COLORS, MEM_COMMON, DATA + 36);
    variable(3008, "R", MYTYPE, MEM_LOCAL, -120);
    variable(3009, "B", 1, MEM_BYREF, 12);

    // A local has no storage word in front of its type, while Shared, Static, Common and the
    // parameters have one.
    EXPECT_EQ(line(3001, DATA), "I <Integer>=5");
    EXPECT_EQ(line(1, DATA + 8), "G <Shared / Double>=3.25");
    EXPECT_EQ(line(3002, DATA + 16), "S <Byval param / String>=hello");
    poke<uint32_t>(DATA + 24, 4202496);
    EXPECT_EQ(line(3003, DATA + 24), "P <Static / ** Integer>=4202496");
    EXPECT_EQ(line(3004, DATA + 32), "FP <* Function>=4198912 >> MYFUNC");
    // The element address is worked out from the start of the array: index 3 of an Integer array
    // is 12 bytes past DATA + 0x400, where the 7 was stored. The address argument of 0 is not used
    // for the value.
    EXPECT_EQ(line(3005, 0, DATA + 0x400, {3}), "A [ 0-10:3 ]<Integer>=7");
    EXPECT_EQ(line(3006, 0, DATA + 0x300, {1, 2}), "M [ 1-3:1 0-5:2 ]<Single>=1.5");
    // The descriptor cannot be read, so its address word counts as 0 and the array as not defined.
    // The line then has no value to show.
    EXPECT_EQ(line(3007, 0, UNMAPPED), "D [ Dyn array not defined]<Integer> No valid value");
    EXPECT_EQ(line(2, DATA + 36), "C <Common / COLORS>=2 >> GREEN");
    EXPECT_EQ(line(3008, DATA + 0x500), "R <MYTYPE>");
    EXPECT_EQ(line(3009, DATA), "B <Byref param / Integer>=5");

    FLAGVERBOSE = 255;
    EXPECT_EQ(line(3001, DATA), "I <Integer>[sz 4 / -12 / " + std::to_string(DATA) + "]=5");
    EXPECT_EQ(line(3009, DATA), "B <Byref param / Integer>[sz 4 / 12 / " + std::to_string(DATA) + "]=5");
    // For a dynamic array the brackets show the address of the descriptor word at +4 that holds
    // the data address, then the address of the element, which is 0 while the array is not
    // defined.
    EXPECT_EQ(line(3007, 0, DATA + 0x600), "D [ Dyn array not defined]<Integer>[sz 4 / -100 / " +
                                               std::to_string(DATA + 0x604) + " >> 0] No valid value");
}

TEST_F(VariableLines, FieldLinesAndWhatTheyPropagate) {
    CUDT[10].NM = "F";
    CUDT[10].TYP = TYPE_BITFIELD;
    CUDT[10].OFS = 4;
    CUDT[10].OFB = 0;
    CUDT[10].LG = 3;
    CUDT[11].NM = "X";
    CUDT[11].TYP = 1;
    CUDT[11].OFS = 8;
    CUDT[12].NM = "INNER";
    CUDT[12].TYP = MYTYPE;
    CUDT[12].OFS = 12;
    CUDT[13].NM = "LIST";
    CUDT[13].TYP = MYTYPE;
    CUDT[13].OFS = 20;
    CUDT[13].ARR = ARR_DYNAMIC;
    // 0x0D is 1101 in binary; the field takes the low three bits, 101, which is 5. The fourth bit
    // is set to show that it is left out.
    poke<uint8_t>(DATA + 4, 0x0D);
    poke<int32_t>(DATA + 8, -3);

    VAR_LINEIN r;
    // Starts as true, so the first check for false proves that the call sets the flag instead of
    // leaving it alone.
    bool propagate = true;
    // A negative VR names a field: -10 is entry 10 of CUDT. A positive one names an entry of VRB.
    r.VR = -10;
    r.AD = DATA + 4;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "F <BITFIELD>=5");
    EXPECT_FALSE(propagate);
    r.VR = -11;
    r.AD = DATA + 8;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "X <Integer>=-3");
    EXPECT_FALSE(propagate);
    r.VR = -12;
    r.AD = DATA + 12;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "INNER <MYTYPE>");
    EXPECT_TRUE(propagate) << "a field of record type hands its address to its own fields";
    r.VR = -13;
    r.AD = DATA + 0x300;
    r.INI = UNMAPPED;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "LIST [ Dyn array not defined]<MYTYPE> No valid value");
    // The call also writes to the record: the element address becomes 0, and the propagate flag
    // tells the caller to pass that on to the fields.
    EXPECT_EQ(r.AD, 0u);
    EXPECT_TRUE(propagate);

    FLAGVERBOSE = 255;
    r.VR = -10;
    r.AD = DATA + 4;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "F <BITFIELD>[sz 1 / 4 / " + std::to_string(DATA + 4) + "]=5");
    r.VR = -11;
    r.AD = DATA + 8;
    EXPECT_EQ(VAR_SH1_LINE(r, propagate), "X <Integer>[sz 4 / 8 / " + std::to_string(DATA + 8) + "]=-3");

    // Records that name nothing valid give an empty line rather than a read outside a table.
    for (int32_t vr : {0, VRBMAX + 1, -CUDTMAX - 1, INT32_MIN}) {
        r.VR = vr;
        EXPECT_EQ(VAR_SH1_LINE(r, propagate), "") << vr;
    }
}

TEST_F(ValueFormat, AdditionalRepresentations) {
    struct Case {
        int32_t type;
        const char* text;
        int mode;
        std::string shown;
    };
    // Modes 1 to 5 give hexadecimal, binary, characters, bytes and words: 16706 is 0x4142, so "AB"
    // and 65,66. One- and two-byte types are padded to their full width, wider ones are not, as 26
    // gives 1A. Bytes and words appear just when the type is wider than one such group. The number
    // is read up to the first character that does not belong to it, so a procedure name after it
    // does no harm. Text without digits, other types and other modes give an empty text.
    const Case cases[] = {
        {6, "16706", 1, "4142"},
        {6, "16706", 2, "0100000101000010"},
        {6, "16706", 3, "AB"},
        {6, "16706", 4, "65,66"},
        {6, "16706", 5, ""},
        {5, "-1", 1, "FFFF"},
        {6, "0", 1, "0000"},
        {2, "-1", 1, "FF"},
        {2, "-1", 2, "11111111"},
        {2, "-1", 3, "\xFF"},
        {3, "65", 3, "A"},
        {3, "10", 3, "."},
        {3, "5", 1, "05"},
        {3, "5", 2, "00000101"},
        {3, "65", 4, ""},
        {1, "26", 1, "1A"},
        {1, "26", 2, "11010"},
        {1, "26", 3, "...."},
        {1, "26", 4, "0,0,0,26"},
        {1, "26", 5, "0,26"},
        {1, "0", 1, "0"},
        {1, "0", 2, "0"},
        {1, "-1", 1, "FFFFFFFF"},
        {1, "-2147483648", 1, "80000000"},
        {8, "1094861636", 3, "ABCD"},
        {8, "1094861636", 5, "16706,17220"},
        {7, "-2", 4, "255,255,255,254"},
        {9, "-9223372036854775808", 1, "8000000000000000"},
        {9, "-1", 2, std::string(64, '1')},
        {10, "18446744073709551615", 1, "FFFFFFFFFFFFFFFF"},
        {10, "4702355334696879688", 3, "AB.CDEFH"},
        {10, "255", 4, "0,0,0,0,0,0,0,255"},
        {10, "65536", 5, "0,0,1,0"},
        {1, "4198912 >> MYFUNC", 1, "401200"},
        {1, " 12", 1, "C"},
        {1, "+12", 1, "C"},
        {1, "", 1, ""},
        {1, " No valid value", 1, ""},
        {1, "-", 1, ""},
        {11, "3", 1, ""},
        {16, "1", 1, ""},
        {COLORS, "2", 1, ""},
        {1, "26", 0, ""},
        {1, "26", 6, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VAR_ADD(c.text, c.type, c.mode), c.shown) << c.type << " " << c.text << " " << c.mode;
    }
    // These helpers work on hexadecimal digits, not on the number: two digits make a character or
    // a byte and four make a word. 41 and 42 are "AB", and 1F, a control character, becomes a dot.
    EXPECT_EQ(VAL_STRING("41421F"), "AB.");
    EXPECT_EQ(VAL_STRING("141"), "..") << "an odd last digit is a group of its own";
    EXPECT_EQ(VAL_BYTE("0AFF"), "10,255");
    EXPECT_EQ(VAL_WORD("00010002"), "1,2");
    EXPECT_EQ(VAL_BYTE(""), "");
}

}  // namespace
}  // namespace sextant
