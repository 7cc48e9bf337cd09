// The gcc back end's stab strings: the translation table, its rewrites of records, variables and
// array index types, the cleaning of decorated names, and whole streams of older gcc (a built-in
// block first) and of gcc 12 (types defined where first used) read by the symbol readers.
#include <gtest/gtest.h>

#include "debuginfo/stab_text.h"
#include "stab_feed.h"

namespace sextant {
namespace {

using GccTranslate = stabtest::StabTest;

// TRANSLATE_GCC rewrites its argument in place, so this takes a copy and literals can be passed.
// What the call records in TRANS, the flags and STRINGARRAY stays for the calls that follow.
std::string translated(std::string s) {
    TRANSLATE_GCC(s);
    return s;
}

TEST_F(GccTranslate, ResetForgetsWhatThePreviousDebuggeeTaught) {
    // The string type's own record comes back untouched. Its effect is in the table, where type 27
    // now stands for the predefined string type 13.
    EXPECT_EQ(translated("FBSTRING:t(0,27)=(0,28)=s12data:(0,29)=*(0,2),0,32;;"),
              "FBSTRING:t(0,27)=(0,28)=s12data:(0,29)=*(0,2),0,32;;");
    // These two are run only for what they leave behind: the array index type and the void type.
    // The results are dropped.
    translated("ARR:S(0,30)=ar(0,31)=r(0,31);0000000000000;0037777777777;;0;3;(0,1)");
    translated("void:t(0,18)=(0,18)");
    EXPECT_EQ(TRANS[27], "13");
    // One flag for each of the three special types seen so far, hence the sum of 3.
    EXPECT_EQ(FLAGSTRING + FLAGARRAY + FLAGVOID, 3);
    EXPECT_EQ(STRINGARRAY, "=ar(0,31)");
    TABLES_RESET();
    EXPECT_EQ(FLAGSTRING + FLAGARRAY + FLAGVOID, 0);
    EXPECT_EQ(STRINGARRAY, "");
    // The same string type under another number, 40, as another debuggee may well have it. Were
    // the flag still set or the old entry kept, one of the two checks below would fail.
    translated("FBSTRING:t(0,40)=(0,41)=s12data:(0,42)=*(0,2),0,32;;");
    EXPECT_EQ(TRANS[40], "13") << "the next debuggee's string type is recognised again";
    EXPECT_EQ(TRANS[27], "");
}

TEST_F(GccTranslate, PartsRecordEveryDefinitionTheyHold) {
    // The second argument is the number of the type that the text defines. The rewrite drops the
    // file part of each reference, and each nested definition is stored under its own number: 32
    // gets the tail "32=1", 31 the whole.
    std::string s = "(0,31)=*(0,32)=(0,1)";
    TRANSLATE_PART(s, 31);
    EXPECT_EQ(s, "31=*32=1");
    EXPECT_EQ(TRANS[31], "31=*32=1");
    EXPECT_EQ(TRANS[32], "32=1");
    // Type 31 is known from the step above, so its reference expands to the full stored text,
    // "31=*32=1", behind the "33=*".
    s = "(0,33)=*(0,31)";
    TRANSLATE_PART(s, 33);
    EXPECT_EQ(s, "33=*31=*32=1") << "a known reference is replaced by its translation";
    // An empty result tells the caller that there is nothing to put in place of the reference.
    s = "(0,34)";
    TRANSLATE_PART(s, 34);
    EXPECT_EQ(s, "") << "no definition, nothing known";
}

// The cases share one translation table and must stay in this order, because many rely on what an
// earlier one taught. PI2 is only "(0,50)", and becomes "50=*1" because PI defined type 50 just
// before.
TEST_F(GccTranslate, SingleStrings) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Numbers of built-in types turn into the predefined ones, such as 23 into 1, 18 into 7 and 12
    // into 11. A dynamic array's descriptor, TMP$5, is remembered by the element type behind its
    // DATA pointer, so DYN, which refers to it as type 30, reads "=;;1". References that are cut
    // short or too large for the table leave the string as it was.
    const Case cases[] = {
        {"void:t(0,18)=(0,18)", "void:t18=18"},
        {"void:t(0,40)=(0,40)", "void:t40=40"},  // once the void type is known it reads like any other
        {"TOTAL$0:S(0,23)", "TOTAL$0:S1"},
        {"PI$0:S(0,50)=*(0,23)", "PI$0:S50=*1"},
        {"PI2$0:S(0,50)", "PI2$0:S50=*1"},
        {"$4TPNT:T(0,35)=s12X:(0,23),0,32;Y:(0,23),32,32;P:(0,36)=*(0,35),64,32;;",
         "TPNT:T35=s12X:1,0,32;Y:1,32,32;P:36=*35,64,32;;"},
        {"$10LONGRECORD:T(0,37)=s4A:(0,1),0,32;;", "LONGRECORD:T37=s4A:1,0,32;;"},
        {"$fb_Object:T(0,38)=s4$vptr:(0,39)=*(0,18),0,32;;", "$fb_Object:T38=s4$vptr:39=*7,0,32;;"},
        {"TMP$5:T(0,30)=s32DATA:(0,31)=*(0,23),0,32;PTR:(0,31),32,32;SIZE:(0,23),64,32;;",
         "TMP$5:T30=s32DATA:31=*1,0,32;PTR:31=*1,32,32;SIZE:1,64,32;;"},
        {"DYN$0:S(0,30)", "DYN$0:S=;;1"},
        {"TMP$6:T(0,60)=s32DATA:(0,61)=*(0,62)=*(0,12),0,32;;", "TMP$6:T60=s32DATA:61=*62=*11,0,32;;"},
        {"DYNP$0:S(0,60)", "DYNP$0:S=;;62=*11"},
        {"NOREF:S1", "NOREF:S1"},
        {"CUT:S(0,", "CUT:S(0,"},
        {"HUGE:S(0,99999999)", "HUGE:S(0,99999999)"},
    };
    for (const Case& c : cases) EXPECT_EQ(translated(c.in), c.out) << c.in;
    // The void record itself reads "18=18", but the table holds 7. That is why the pointer in
    // $fb_Object came out as "*7".
    EXPECT_EQ(TRANS[18], "7");
    // A record type is stored as its bare number and not with its components. A reference to it
    // stays short, and TPNT can hold a pointer to itself without expanding forever.
    EXPECT_EQ(TRANS[35], "35");
    EXPECT_EQ(TRANS[36], "36=*35");
}

TEST_F(GccTranslate, ArrayIndexTypeReadsAsTheAssemblerForm) {
    // Older gcc: the index type has octal bounds of 13 digits.
    EXPECT_EQ(translated("ARR$0:S(0,51)=ar(0,52)=r(0,52);0000000000000;0037777777777;;0;10;(0,23)"),
              "ARR$0:S51=ar1;0;10;1");
    // The reference is remembered here so that later arrays, which name type 52 without defining
    // it, can be rewritten as well.
    EXPECT_EQ(STRINGARRAY, "=ar(0,52)");
    // Both dimensions use the index type by reference alone, and both must become "=ar1".
    EXPECT_EQ(translated("M$0:S(0,53)=ar(0,52);0;2;(0,54)=ar(0,52);0;3;(0,23)"),
              "M$0:S53=ar1;0;2;54=ar1;0;3;1");
    // Forgets index type 52, so that the string below has to teach its own, number 15.
    TABLES_RESET();
    // gcc 12: short octal bounds; a second dimension in the same string is read too.
    const std::string s =
        translated("M$0:S(0,14)=ar(0,15)=r(0,15);0;037777777777;;0;2;(0,16)=ar(0,15);0;3;(0,1)");
    EXPECT_EQ(STRINGARRAY, "=ar(0,15)");
    EXPECT_NE(s.find("=ar1;0;2;"), std::string::npos) << s;
    EXPECT_NE(s.find("=ar1;0;3;"), std::string::npos) << s;
    // No untranslated index type may be left, in the first dimension or the second.
    EXPECT_EQ(s.find("=ar("), std::string::npos) << s;
}

// The result does not say whether the name changed: "tmp$3" and "fb$result$1" give 0 and stay as
// they are. A leading "$" goes together with the digits after it. The digits are not used as a
// length, so "$4" with nothing behind it simply gives an empty name.
TEST_F(GccTranslate, DecoratedNames) {
    struct Case {
        const char* in;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {"TOTAL", 1, "TOTAL"},
        {"TOTAL$0", 0, "TOTAL"},
        {"$4TPNT", 0, "TPNT"},
        {"$10LONGNAME", 0, "LONGNAME"},
        {"tmp$3", 0, "tmp$3"},
        {"vr$5", 1, "vr$5"},
        {"fb$result$1", 0, "fb$result$1"},
        {"A$B$", 1, "A$B$"},
        {"TMP$4", 0, "TMP$4"},
        {"$", 0, ""},
        {"$$X", 0, "X"},
        {"$4", 0, ""},
    };
    for (const Case& c : cases) {
        // REMOVE_GCC edits its argument, so each case works on a copy, and the text is checked
        // after the call.
        std::string s = c.in;
        EXPECT_EQ(REMOVE_GCC(s), c.result) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

// Each type refers 20 times to the one before it. Type 101 alone would need about 12000
// characters, 2000 times "100=*1", and with every reference written out each further type would be
// some twenty times longer, so the limit has to hold at every level.
TEST_F(GccTranslate, TranslationsStayBoundedHoweverTheyNest) {
    std::string refs;
    for (int i = 0; i < 2000; ++i) refs += "(0,100)";
    translated("A:S(0,100)=*(0,1)");
    for (int n = 101; n < 106; ++n) {
        std::string s = "X" + std::to_string(n) + ":S(0," + std::to_string(n) + ")=" + refs;
        TRANSLATE_GCC(s);
        EXPECT_LE(s.size(), STAB_TEXT_MAX);
        // The stored translation needs the limit as much as the string does, because the next
        // round builds on it.
        EXPECT_LE(TRANS[size_t(n)].size(), STAB_TEXT_MAX);
        // Builds the next round's text: a long plain run first, then 20 references to the type
        // just stored.
        refs = std::string(1000, 'x');
        for (int i = 0; i < 20; ++i) refs += "(0," + std::to_string(n) + ")";
    }
}

// Symbols and procedures as the loader hands them over, in stream order.
struct Rec {
    // Chooses the call made by feed; any letter other than G, F and M counts as a symbol.
    char kind;  // 'S' symbol, 'F' procedure, 'G' the gcc mark, 'M' module end
    // Read for symbols and procedures only. For the marks it merely documents the stream.
    const char* text;
    // An address for statics and an offset from the frame pointer for locals, negative ones
    // wrapped to unsigned. Used for symbols only.
    uint32_t value;
};

class GccStream : public stabtest::StabTest {
protected:
    // Plays a stream in order into the readers. The order matters, since a local belongs to the
    // procedure last opened and a translation needs the types taught before it.
    void feed(const std::vector<Rec>& recs) {
        for (const Rec& r : recs) {
            switch (r.kind) {
                case 'G':
                    // The mark switches translation on for the strings of this unit.
                    GENGCC = 1;
                    break;
                case 'F':
                    proc(r.text);
                    break;
                case 'M':
                    // The mark is cleared once the unit is closed, so each gcc unit in a stream
                    // has to begin with its own 'G'.
                    TYPE_MODULE_END();
                    GENGCC = 0;
                    break;
                default:
                    sym(r.text, r.value);
            }
        }
    }
    // Globals come first and locals after them, each group in table order. The lists expected
    // below therefore differ from stream order: C2 precedes P although its record comes later.
    std::vector<std::string> all_names() const {
        std::vector<std::string> out;
        for (int i = 1; i <= VRBGBL; ++i) out.push_back(VRB[i].NM);
        for (int i = VLOCFIRST; i <= VRBLOC; ++i) out.push_back(VRB[i].NM);
        return out;
    }
};

// Older gcc: each unit starts with the built-in types; "(file,type)" references throughout.
const std::vector<Rec> GCC4_UNIT = {
    {'G', "gcc2_compiled.", 0},
    {'S', "int:t(0,1)=r(0,1);-2147483648;2147483647;", 0},
    {'S', "char:t(0,2)=r(0,2);0;127;", 0},
    {'S', "long int:t(0,3)=r(0,3);-2147483648;2147483647;", 0},
    {'S', "unsigned int:t(0,4)=r(0,4);0;037777777777;", 0},
    {'S', "long unsigned int:t(0,5)=r(0,5);0;037777777777;", 0},
    {'S', "long long int:t(0,6)=@s64;r(0,6);01000000000000000000000;0777777777777777777777;", 0},
    {'S', "long long unsigned int:t(0,7)=@s64;r(0,7);0;01777777777777777777777;", 0},
    {'S', "short int:t(0,8)=@s16;r(0,8);-32768;32767;", 0},
    {'S', "short unsigned int:t(0,9)=@s16;r(0,9);0;65535;", 0},
    {'S', "signed char:t(0,10)=@s8;r(0,10);-128;127;", 0},
    {'S', "unsigned char:t(0,11)=@s8;r(0,11);0;255;", 0},
    {'S', "float:t(0,12)=r(0,1);4;0;", 0},
    {'S', "double:t(0,13)=r(0,1);8;0;", 0},
    {'S', "long double:t(0,14)=r(0,1);12;0;", 0},
    {'S', "_Decimal32:t(0,15)=r(0,1);4;0;", 0},
    {'S', "_Decimal64:t(0,16)=r(0,1);8;0;", 0},
    {'S', "_Decimal128:t(0,17)=r(0,1);16;0;", 0},
    {'S', "void:t(0,18)=(0,18)", 0},
    {'S', "byte:t(0,19)=(0,10)", 0},
    {'S', "ubyte:t(0,20)=(0,11)", 0},
    {'S', "integer:t(0,23)=(0,1)", 0},
    {'S', "FBSTRING:t(0,27)=(0,28)=s12data:(0,29)=*(0,2),0,32;len:(0,23),32,32;size:(0,23),64,32;;", 0},
    {'S', "$4TPNT:T(0,30)=s12X:(0,23),0,32;Y:(0,23),32,32;B:(0,20),64,3;C:(0,20),67,5;;", 0},
    {'S',
     "TMP$5:T(0,31)=s32DATA:(0,32)=*(0,23),0,32;PTR:(0,32),32,32;SIZE:(0,23),64,32;ELEMENT_LEN:(0,23),96,32;"
     "DIMENSIONS:(0,23),128,32;DIMTB:(0,33)=ar(0,34)=r(0,34);0000000000000;0037777777777;;0;0;(0,35)=s12"
     "ELEMENTS:(0,23),0,32;LBOUND:(0,23),32,32;UBOUND:(0,23),64,32;;,160,96;;",
     0},
    {'S', "$5COLOR:t(0,36)=e$5COLOR_RED:0,$5COLOR_BLUE:5,;", 0},
    {'S', "TOTAL$0:S(0,23)", 0x404000},
    {'S', "NAME$0:S(0,27)", 0x404004},
    {'S', "P$0:S(0,30)", 0x404010},
    {'S', "PI$0:S(0,37)=*(0,23)", 0x40401C},
    {'S', "ARR$0:S(0,38)=ar(0,34);0;10;(0,23)", 0x404020},
    {'S', "DYN$0:S(0,31)", 0x404050},
    {'S', "C$0:S(0,36)", 0x404070},
    {'S', "FP$0:G(0,39)=*(0,40)=f(0,23)", 0},
    {'F', "SQUARE:F(0,23)", 0},
    {'S', "N$1:p(0,23)", 8},
    {'S', "fb$result$1:(0,23)", uint32_t(-8)},
    {'S', "LOCALV$1:(0,23)", uint32_t(-4)},
    {'F', "SHOW:F(0,18)", 0},
    {'S', "S$1:p(0,41)=*(0,27)", 8},
    {'M', "", 0},
};

TEST_F(GccStream, OlderGccUnits) {
    // The names below have lost their "$0" and "$1" endings. The function result, fb$result$1, is
    // not listed as a variable.
    feed(GCC4_UNIT);
    EXPECT_EQ(all_names(), (std::vector<std::string>{"TOTAL", "NAME", "P", "PI", "ARR", "DYN", "C", "FP", "N",
                                                     "LOCALV", "S"}));
    // The loader gives a record type its number as it reads it, so the test looks it up by name.
    const int tpnt = type_named("TPNT");
    ASSERT_NE(tpnt, 0);
    struct Want {
        const char* name;
        int32_t typ;
        int32_t pt;
        int32_t arr;
    };
    // Each row holds the base type, the pointer level and the array mark. FP points to a function,
    // so it has 221 as its pointer value and the function's result as its type. S is a pointer to
    // a string: type 13, level 1.
    const Want want[] = {{"TOTAL", 1, 0, 0},         {"NAME", 13, 0, 0}, {"P", tpnt, 0, 0}, {"PI", 1, 1, 0},
                         {"DYN", 1, 0, ARR_DYNAMIC}, {"FP", 1, 221, 0},  {"N", 1, 0, 0},    {"S", 13, 1, 0}};
    for (const Want& w : want) {
        // A name is looked for among the globals first and then among the locals; null means it is
        // in neither.
        const TVRB* v = global(w.name) ? global(w.name) : local(w.name);
        ASSERT_NE(v, nullptr) << w.name;
        EXPECT_EQ(v->TYP, w.typ) << w.name;
        EXPECT_EQ(v->PT, w.pt) << w.name;
        EXPECT_EQ(v->ARR, w.arr) << w.name;
    }
    const TVRB* arr = global("ARR");
    ASSERT_NE(arr, nullptr);
    // A fixed array has a positive index into ARR. This must hold before the bounds are read
    // through it.
    ASSERT_GT(arr->ARR, 0);
    EXPECT_EQ(ARR[arr->ARR].DM, 1u);
    EXPECT_EQ(ARR[arr->ARR].NLU[0].UB, 10);
    EXPECT_EQ(arr->TYP, 1);
    EXPECT_EQ(UDT[tpnt].LG, 12);
    // The third component, B, is 3 bits wide at bit 64, so it gets the bit field type in place of
    // its declared one.
    EXPECT_EQ(CUDT[UDT[tpnt].LB + 2].TYP, TYPE_BITFIELD);
    EXPECT_EQ(PROC[1].RV, 1);
    EXPECT_EQ(PROC[2].RV, TYPE_VOID);
    // N and LOCALV; the result variable is not counted.
    EXPECT_EQ(locals_of(1).size(), 2u);
    EXPECT_EQ(locals_of(2).size(), 1u);
    // The unit's own "integer" record must not rename the predefined type it is mapped to.
    EXPECT_EQ(UDT[TYPE_INTEGER].NM, "Integer");
    stabtest::expect_tables_sound();
}

// gcc 12 -gstabs+ output of C written as the gcc back end writes it (the gcc12 fixture and two
// more units): no built-in block, types defined where first used, base type names after them.
const std::vector<Rec> GCC12_UNIT = {
    {'G', "gcc2_compiled.", 0},
    {'S', "TOTAL$:S(0,1)=(0,2)=r(0,2);-2147483648;2147483647;", 0x404000},
    {'S', "int32:t(0,1)", 0},
    {'S', "int:t(0,2)", 0},
    {'F', "SCALE@12:F(0,1)", 0},
    {'S', "P$1:p(0,3)=xs$6TPOINT:", 8},
    {'S', "FACTOR$1:p(0,1)", 16},
    {'S', "$6TPOINT:T(0,3)=s8X:(0,1),0,32;Y:(0,1),32,32;;", 0},
    {'S', "fb$result$1:(0,1)", uint32_t(-4)},
    {'S', "SUM$1:(0,1)", uint32_t(-8)},
    {'F', "ACCUMULATE@4:F(0,4)=(0,4)", 0},
    {'S', "void:t(0,4)", 0},
    {'S', "VALUE$1:p(0,5)=*(0,1)", 8},
    {'F', "main:F(0,1)", 0},
    {'S', "uint8:t(0,6)=(0,7)=@s8;r(0,7);0;255;", 0},
    {'S', "unsigned char:t(0,7)", 0},
    {'S', "__FB_ARGC__$0:p(0,1)", 0},
    {'S', "__FB_ARGV__$0:p(0,8)=*(0,9)=*(0,10)=r(0,10);0;127;", 4},
    {'S', "char:t(0,10)", 0},
    {'S', "fb$result$0:(0,1)", uint32_t(-16)},
    {'S', "PT$0:(0,3)", uint32_t(-24)},
    {'S', "I$0:(0,1)", uint32_t(-28)},
    {'S', "S$0:(0,11)=(0,12)=s12data:(0,9),0,32;len:(0,1),32,32;size:(0,1),64,32;;", uint32_t(-40)},
    {'S', "FBSTRING:t(0,11)", 0},
    {'S', "R$1:(0,1)", uint32_t(-44)},
    {'S', "vr$0:(0,1)", uint32_t(-12)},
    {'M', "", 0},
    {'G', "gcc2_compiled.", 0},
    {'S',
     "NAME$0:S(0,1)=(0,2)=s12data:(0,3)=*(0,4)=r(0,4);0;127;,0,32;len:(0,5)=(0,6)=r(0,6);-2147483648;"
     "2147483647;,32,32;size:(0,5),64,32;;",
     0x405000},
    {'S', "FBSTRING:t(0,1)", 0},
    {'S', "int:t(0,6)", 0},
    {'S', "ARR$0:S(0,7)=ar(0,8)=r(0,8);0;037777777777;;0;10;(0,5)", 0x405010},
    {'S', "C$0:S(0,15)=(0,16)=e$5COLOR_RED:0,$5COLOR_GREEN:1,;", 0x405040},
    {'S', " :T(0,16)", 0},
    {'S', "$5COLOR:t(0,15)", 0},
    {'S', "FP$0:G(0,21)=*(0,22)=f(0,5)", 0},
    {'S', "SP$0:G(0,23)=*(0,24)=f(0,25)=(0,25)", 0},
    {'S', "PI$0:G(0,18)", 0},
    {'S', "COMMONV$:G(0,5)", 0},
    {'F', "INC:F(0,17)=(0,17)", 0},
    {'S', "X$1:p(0,18)=*(0,5)", 8},
    {'S', "CALLS$1:V(0,5)", 0x405080},
    {'F', "FOO:F(0,5)", 0},
    {'S', "CALLS$1:V(0,5)", 0x405084},
    {'S', "LC$1:(0,15)", uint32_t(-4)},
    {'S', "C2$0:S(0,10)=(0,11)=xe$5COLOR:", 0x405048},
    {'S', "$5COLOR:T(0,11)=e$5COLOR_RED:0,$5COLOR_BLUE:5,;", 0},
    {'S', "CALLS$1:V(0,5)", 0x405080},  // gcc repeats each static at the end of its unit
    {'S', "CALLS$1:V(0,5)", 0x405084},
    {'M', "", 0},
};

TEST_F(GccStream, Gcc12UnitsKeepEveryVariable) {
    // The two units number their types independently: type 1 is an integer in the first and the
    // string type in the second. Nothing learnt from one unit may leak into the next.
    feed(GCC12_UNIT);
    // The temporaries and results, vr$0 and fb$result, are left out. CALLS appears twice because
    // INC and FOO each have a static of that name, while the two repeats at the unit's end add
    // nothing.
    EXPECT_EQ(all_names(),
              (std::vector<std::string>{"TOTAL", "NAME",        "ARR",         "C",     "FP",     "SP",
                                        "PI",    "COMMONV",     "C2",          "P",     "FACTOR", "SUM",
                                        "VALUE", "__FB_ARGC__", "__FB_ARGV__", "PT",    "I",      "S",
                                        "R",     "X",           "CALLS",       "CALLS", "LC"}));
    EXPECT_EQ(DEFAULTTYPE, 0);
    // SCALE, ACCUMULATE, main, INC and FOO. The locals are counted by these positions, so a wrong
    // count ends the test here.
    ASSERT_EQ(PROCNB, 5);
    // The two arguments, PT, I, S and R.
    EXPECT_EQ(locals_of(3).size(), 6u) << "main";
    EXPECT_EQ(locals_of(4).size(), 2u) << "INC";
    EXPECT_EQ(locals_of(5).size(), 2u) << "FOO: its static, not the repeats";
    ASSERT_NE(local("CALLS"), nullptr);
    EXPECT_EQ(local("CALLS")->MEM, MEM_STATIC);
    const TVRB* arr = global("ARR");
    ASSERT_NE(arr, nullptr);
    ASSERT_GT(arr->ARR, 0);
    EXPECT_EQ(ARR[arr->ARR].NLU[0].UB, 10);
    ASSERT_NE(global("SP"), nullptr);
    EXPECT_EQ(global("FP")->PT, 221);
    // The result type of SP is defined as itself, "(0,25)=(0,25)", and no record of this unit
    // names it void. SP is expected to carry the same pointer value as FP.
    EXPECT_EQ(global("SP")->PT, 221);
    stabtest::expect_tables_sound();
}

// The strings are cut short, empty in places, out of range or nested wrongly. The tables are not
// reset between cases, so damage or half-defined types from one case are carried into the next;
// "V:S(0,21)" uses the type that the case before it defined.
TEST_F(GccStream, MalformedGccStringsNeverBreakTheTables) {
    const std::string huge(5000, '(');
    const char* const cases[] = {
        "(",
        "()",
        "(,)",
        "(0,)",
        "(,5)",
        "X:S(0,5",
        "X:S(0,-5)",
        "X:S(0,70001)",
        "X:S(0,70000)=(0,70000)",
        "X:S(0,2147483647)",
        "X:T(0,20)=s4A:(0,1",
        "X:T(0,20)=s4A:(0,1),",
        "X:T(0,20)=s4A:((((,0,32;;",
        "$:T(0,20)=s4;;",
        "$1:T(0,20)=s4;;",
        "TMP$:T(0,20)=s4DATA:;;",
        "TMP$:T(0,20)=s4DATA:*",
        "TMP$:T(0,21)=s4DATA:(0,22)=*(0,1),0,32;;",
        "V:S(0,21)",
        "X:S(0,9)=ar(0,8)=r(0,8);0;037777777777;;",
        "X:S=ar(;0;03777",
        "00;003777",
        "=ar()777;;;0;03777",
        "void:t(",
        "void:t()",
        "FBSTRING:t(0,99999)",
        "int:t(0,1)=",
    };
    // Opens a procedure first, so that a case read as a local has an owner.
    proc("P:F7");
    GENGCC = 1;
    for (const char* c : cases) {
        std::string s = c;
        CUTUP_1(s, 0x404000, 0);
        SCOPED_TRACE(c);
        stabtest::expect_tables_sound();
        // Keeps a type left pending by one case from being applied to the next.
        DEFAULTTYPE = 0;
        // The same text behind 5000 opening brackets. Nothing is checked afterwards: the call only
        // has to return.
        std::string t = huge + c;
        TRANSLATE_GCC(t);
        std::string p = c;
        // With a type number as large as 70001 each case must come out empty, even those whose own
        // text is well formed.
        TRANSLATE_PART(p, 70001);
        EXPECT_EQ(p, "");
    }
}

}  // namespace
}  // namespace sextant
