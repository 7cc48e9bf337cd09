// Display names of mangled procedure and variable names, operator procedures, type letters, and the
// in-place replacement of texts.
#include <gtest/gtest.h>

#include "debuginfo/proc_names.h"
#include "debuginfo/tables.h"

namespace sextant {
namespace {

// The fixture keeps no members of its own. What its tests share is the predefined tables, prepared
// again before each test, so a test can run alone or in any order.
class ProcNames : public ::testing::Test {
protected:
    void SetUp() override { TABLES_PREDEFINED(); }
};

TEST_F(ProcNames, MangledProcedureNames) {
    struct Case {
        const char* stab;
        const char* shown;
    };
    // Expected texts are exact, down to spaces and commas. A void parameter list adds no
    // parentheses, and an operator without parameters keeps the space after its word. In
    // "__ZN4TDLLaSERKS_" the name is TDLL, aS gives Let, R adds nothing, K gives "const." with its
    // own comma and S_ repeats TDLL, hence "TDLL Let (const.,TDLL)".
    const Case cases[] = {
        {"SQUARE:F1", "SQUARE"},
        {"_SQUARE@4:F1", "_SQUARE"},
        {"NOCOLON", ""},
        {"__ZN4TDLLC1Ev:F7", "TDLL (Constructor) "},
        {"__ZN4TDLLD1Ev@4:F7", "TDLL (Destructor) "},
        {"__ZN4TDLLaSERKS_:F7", "TDLL Let (const.,TDLL)"},
        {"__ZN5TTYPE12VALUE__get__Ev@4:F1", "TTYPE.VALUE (Get property)"},
        {"__ZN5TTYPE12VALUE__set__Ei@8:F7", "TTYPE.VALUE (Set property)(Integer)"},
        {"__ZplR3PNTS_@8:F20", "+ (PNT,PNT)"},
        {"__ZN4TDLLpsEv@4:F1", "TDLL ps "},
        {"__ZN4TDLLcviEv@4:F1", "TDLL Cast Integer"},
        {"__ZN4TDLLzzEv@4:F1", "TDLL Unknow "},
        {"__Z3FOOi1R@8:F7", "FOO(IntegerR)"},
        {"__ZN2NS3FOOEi@4:F7", "NS.FOO(Integer)"},
        {"__Z3FOON2NS4TYPEE@4:F7", "FOO(NS.TYPE)"},
        {"__Z3FOOR8FBSTRING@4:F7", "FOO(String)"},
        {"__ZN4TSTRaSER8FBSTRING@8:F7", "TSTR Let (String)"},
        {"__Z8TOSTRINGP3PNT@4:F13", "TOSTRING(*PNT)"},
        {"__Z3FOOiRKi@8:F7", "FOO(Integer,const.,Integer)"},
        {"__Z3FOO3BARS0_@8:F7", "FOO(BAR,)"},
        {"__Z3FOO3BARS9_@8:F7", "FOO(BAR,)"},
        {"_Z3FOOd:F7", "FOO(Double)"},
        {"__ZN3ABC3DEFplERKS0_@8:F7", "ABC.DEF + (const.,)"},  // S0_ is NAMES[0], always empty
        {"__ZN12LONGNAMESPAC3FOOEyx@4:F7", "LONGNAMESPAC.FOO(Ulongint,Longint)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CUTUP_PROC(c.stab), c.shown) << c.stab;
}

// Lengths that are missing, zero, negative, larger than the text left or thousands of digits long,
// and names cut inside a substitution, must still give a bounded result.
TEST_F(ProcNames, MalformedMangledNamesStayInsideTheName) {
    std::string deep = "__ZN";
    for (int i = 0; i < 30; ++i) deep += "1A";
    deep += "ES_S9_S0_S";
    const std::string cases[] = {
        "_Z:F1",      "__ZN:F1",  "__ZN99:F1",   "__ZN4AB:F1",    "__Z:F1",
        "__ZN4TDLLS", "__Z3FOOS", "__Z3FOOS_",   "__Z99X@4",      "__ZN0:F1",
        "__Z-3AB@4",  deep,       "__ZN4TDLLaS", "__ZN4TDLLaS3X", "_Z" + std::string(10000, '9') + ":F1",
    };
    for (const std::string& c : cases) {
        const std::string shown = CUTUP_PROC(c);
        // The bound grows with the input: "_Z:F1" has 5 characters, so at most 96 may be shown.
        // The factor leaves room for short codes that expand to whole words.
        EXPECT_LE(shown.size(), c.size() * 16 + 16) << c;
    }
    // Each "1A" is a name of one letter, so thirty nested levels begin with A and a dot repeated.
    // Only the start is compared, because the tail is deliberately broken.
    EXPECT_EQ(CUTUP_PROC(deep + "@4").substr(0, 8), "A.A.A.A.");
}

// Operators of a user type as the compiler names them, members and globals, shown with their
// operator words and parameter types.
TEST_F(ProcNames, OperatorProceduresShowTheirOperator) {
    struct Case {
        const char* stab;
        const char* shown;
    };
    // Members show their type before the operator word. Globals, where the code directly follows
    // "__Z", start with the word itself. A cast takes the letter after cv as its target, so cvd
    // reads "Cast Double".
    const Case cases[] = {
        {"__ZN4TVECpLERKS_@8:F7", "TVEC += (const.,TVEC)"},
        {"__ZN4TVECmIERKS_@8:F7", "TVEC -= (const.,TVEC)"},
        {"__ZN4TVECDVERKS_@8:F7", "TVEC \\= (const.,TVEC)"},
        {"__ZN4TVECaSEd@12:F7", "TVEC Let (Double)"},
        {"__ZN4TVECcvdEv@4:F12", "TVEC Cast Double"},
        {"__ZN4TVECcvaEv@4:F2", "TVEC Cast Byte"},
        {"__ZN4TVECnwEj@4:F8", "TVEC new (Uinteger)"},
        {"__ZN4TVECfRERS_@8:F7", "TVEC for (TVEC)"},
        {"__ZN4TVECsTERS_@8:F7", "TVEC step (TVEC)"},
        {"__ZN4TVECnXERS_@8:F7", "TVEC next (TVEC)"},
        {"__ZeqR4TVECS_@8:F1", "eq (TVEC,TVEC)"},
        {"__ZngR4TVEC@4:F20", "neg (TVEC)"},
        {"__ZrsR4TVECi@8:F20", "shr (TVEC,Integer)"},
        {"__ZctR4TVECS_@8:F20", "& (TVEC,TVEC)"},
        {"__ZpoR4TVECd@12:F20", "^ (TVEC,Double)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CUTUP_PROC(c.stab), c.shown) << c.stab;
}

// A code that names no operator, however it is cut, reads as unknown.
TEST_F(ProcNames, UnknownOperatorCodes) {
    // The whole code has to match, case included: "aSx" is unknown although aS is Let, and "PL" is
    // unknown although pL is "+=".
    for (const char* code : {"zz", "", "a", "aSx", "PL", "\x01\x02"})
        EXPECT_EQ(CUTUP_OP(code), "Unknow") << code;
    EXPECT_EQ(CUTUP_PROC("__ZN4TVECzzEv@4:F1"), "TVEC Unknow ");
}

TEST_F(ProcNames, TypeLetters) {
    const std::pair<char, const char*> table[] = {
        {'P', "*"},       {'a', "Byte"},    {'b', "Boolean"}, {'d', "Double"},   {'f', "Single"},
        {'h', "Ubyte"},   {'i', "Integer"}, {'l', "Integer"}, {'j', "Uinteger"}, {'s', "Short"},
        {'t', "Ushort"},  {'v', "Void"},    {'x', "Longint"}, {'y', "Ulongint"}, {'c', "Unknown"},
        {'Z', "Unknown"}, {'0', "Unknown"},
    };
    for (const auto& row : table) EXPECT_EQ(PARSE_TYPEOPE(row.first), row.second) << row.first;
    // The argument may lie outside the range of a letter, so a negative value and one wider than
    // 16 bits must also end in the unknown text.
    EXPECT_EQ(PARSE_TYPEOPE(-1), "Unknown");
    EXPECT_EQ(PARSE_TYPEOPE(0x10000), "Unknown");
}

TEST_F(ProcNames, TwoLevelVariableNames) {
    // Two levels are shown and deeper ones dropped. The dot is there even when both names are
    // empty, and a length beyond the end takes what is left: "4TD" gives "TD.".
    const char* table[][2] = {
        {"_ZN4TDLL5COUNTE:S1", "TDLL.COUNT"},
        {"__ZN12LONGNAMESPAC3VARE:S1", "LONGNAMESPAC.VAR"},
        {"_ZN2NS4TYPE5DEEPERE:S1", "NS.TYPE"},
        {"_ZN4TD", "TD."},
        {"_ZN", "."},
        {"_ZNX:S1", "."},
        {"_ZN-4ABCD", "."},
    };
    for (const auto& row : table) EXPECT_EQ(CUTUP_NAMES(row[0]), row[1]) << row[0];
}

TEST_F(ProcNames, ReplacementDoesNotSearchWhatItInserted) {
    struct Case {
        const char* in;
        const char* what;
        const char* by;
        const char* out;
    };
    // The search resumes behind the inserted text. Replacing "a" by "aa" in "aaa" therefore gives
    // six letters and ends, where searching the insertion again would never finish. An empty
    // search text leaves the string as it was, and an empty replacement deletes each match.
    const Case cases[] = {
        {"aXbXc", "X", "YY", "aYYbYYc"}, {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "z", "abc"},         {"abab", "ab", "", ""},
        {"xyz", "q", "r", "xyz"},        {"\\Device\\Hd1\\x", "\\Device\\Hd1", "C:", "C:\\x"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        STR_REPLACE(s, c.what, c.by);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

}  // namespace
}  // namespace sextant
