// What the tables hold after loading each fixture program, written by hand from its .bas and the
// compiler-form source beside it. Shared by the host test (the loader on the mapped image) and
// the Wine test (sextant-symbols --json on the running program), so each is written once.
#pragma once

#include <ostream>

#include "support/table_checks.h"

namespace sextant::test {

inline void expect_demo_tables(const LoadedFile& file) {
    expect_procs(
        file, 1,
        {
            {"SQUARE",
             "_SQUARE@4",
             9,
             "Integer",
             0,
             {9, 10, 11, 12, 13},
             {{"N", MEM_BYVAL, "Integer"}, {"RESULT", MEM_LOCAL, "Integer"}}},
            {"SHOWTOTAL", "_SHOWTOTAL@4", 15, "Void", 0, {15, 16, 17}, {{"LABEL", MEM_BYREF, "String"}}},
            {"main",
             "_main",
             1,
             "Integer",
             0,
             {1, 19, 20, 22, 23, 24, 25, 26, 27},
             {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
              {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
              {"I", MEM_LOCAL, "Integer"},
              {"MESSAGE", MEM_LOCAL, "String"}}},
        });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"}});
    expect_saved_bytes(file);
    // SQUARE as assembled: its line labels and its block end, counted from the instructions.
    const TPROC& sq = PROC[1];
    const uint32_t offsets[] = {0, 14, 21, 31, 39};
    const uint8_t first_bytes[] = {0x55, 0xC7, 0x8B, 0x8B, 0x8B};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(RLINE[1 + k].AD, sq.DB + offsets[k]);
        EXPECT_EQ(RLINE[1 + k].SV, first_bytes[k]);
    }
    EXPECT_EQ(sq.FN, sq.DB + 39);
    EXPECT_EQ(sq.ED, sq.DB + 49);
    EXPECT_EQ(VRB[3002].ADR, -8);
    EXPECT_EQ(VRB[3007].ADR, -20);
    ASSERT_EQ(SOURCENB, 0);
    EXPECT_EQ(SOURCE[0], lower(fixture_folder("demo")) + "demo.bas");
    EXPECT_EQ(SRCCOMP[0], 0);
}

inline void expect_procs_tables(const LoadedFile& file) {
    const VarWant this_ref{"THIS", MEM_BYREF, "TDLL"};
    std::vector<int32_t> main_lines = {1};
    for (int32_t n = 100; n <= 125; ++n)
        if (n != 110) main_lines.push_back(n);
    expect_procs(
        file, 1,
        {
            {"TDLL Let (const.,TDLL)",
             "__ZN4TDLLaSERKS_@8",
             22,
             "Void",
             0,
             {22, 23, 24, 25},
             {this_ref, {"RHS", MEM_BYREF, "TDLL"}}},
            {"TDLL += (Integer)",
             "__ZN4TDLLpLEi@8",
             27,
             "Void",
             0,
             {27, 28, 29},
             {this_ref, {"N", MEM_BYVAL, "Integer"}}},
            {"TDLL.SUM (Get property)",
             "__ZN4TDLL10SUM__get__Ev@4",
             31,
             "Integer",
             0,
             {31, 32, 33},
             {this_ref}},
            {"GEO.DIST(Integer,Integer)",
             "__ZN3GEO4DISTEii@8",
             36,
             "Integer",
             0,
             {36, 37, 38, 39, 40, 41},
             {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}, {"D", MEM_LOCAL, "Integer"}}},
            {"TWICE(Integer)", "__Z5TWICEi@4", 44, "Integer", 0, {44, 45, 46}, {{"A", MEM_BYVAL, "Integer"}}},
            {"TWICE(Double)", "__Z5TWICEd@8", 48, "Double", 0, {48, 49, 50}, {{"D", MEM_BYVAL, "Double"}}},
            {"FACT", "_FACT@4", 52, "Integer", 0, {52, 53, 54, 55}, {{"N", MEM_BYVAL, "Integer"}}},
            {"AVERAGE",
             "_AVERAGE@8",
             57,
             "Double",
             0,
             {57, 58, 59},
             {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}}},
            {"GREETING", "_GREETING@4", 61, "String", 0, {61, 62, 63}, {{"WHO", MEM_BYREF, "String"}}},
            {"LARGEST",
             "_LARGEST@8",
             65,
             "Integer",
             1,
             {65, 66, 67, 68, 69, 70, 71, 72, 73},
             {{"P", MEM_BYVAL, "Integer", 1},
              {"N", MEM_BYVAL, "Integer"},
              {"BEST", MEM_LOCAL, "Integer", 1},
              {"I", MEM_LOCAL, "Integer"}}},
            {"MAKEVEC",
             "_MAKEVEC@16",
             75,
             "TVEC3",
             0,
             {75, 76, 77, 78, 79, 80, 81},
             {{"X", MEM_BYVAL, "Integer"},
              {"Y", MEM_BYVAL, "Integer"},
              {"Z", MEM_BYVAL, "Integer"},
              {"V", MEM_LOCAL, "TVEC3"}}},
            {"SWAP2",
             "_SWAP2@8",
             83,
             "Void",
             0,
             {83, 84, 85, 86, 87, 88},
             {{"A", MEM_BYREF, "Integer"}, {"B", MEM_BYREF, "Integer"}, {"T", MEM_LOCAL, "Integer"}}},
            // Line 93 has no code of its own (its record shares 94's address); 95 is the NOP.
            {"TALLY",
             "_TALLY@4",
             90,
             "Void",
             0,
             {90, 94, 96, 97, 98},
             {{"AMOUNT", MEM_BYVAL, "Integer"},
              {"CALLS", MEM_STATIC, "Integer"},
              {"SUM", MEM_STATIC, "Integer"},
              {"BEFORE", MEM_LOCAL, "Integer"}}},
            {"TDLL (Constructor) ", "__ZN4TDLLC1Ev@4", -1, "Void", 0, {14, 14}, {this_ref}},
            {"main",
             "_main",
             1,
             "Integer",
             0,
             main_lines,
             {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
              {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
              {"F", MEM_LOCAL, "Integer"},
              {"AVG", MEM_LOCAL, "Double"},
              {"MSG", MEM_LOCAL, "String"},
              {"NUMS", MEM_LOCAL, "Integer", 0, ARR_DIMS1},
              {"PBIG", MEM_LOCAL, "Integer", 1},
              {"VEC", MEM_LOCAL, "TVEC3"},
              {"P", MEM_LOCAL, "Integer"},
              {"Q", MEM_LOCAL, "Integer"},
              {"OBJ", MEM_LOCAL, "TDLL"},
              {"COPY", MEM_LOCAL, "TDLL"}}},
        });
    expect_globals({});
    expect_saved_bytes(file);
    // TALLY as assembled: 93 and 94 at DB+7 (after the prologue), the NOP of line 95 at DB+15,
    // which has no line entry.
    const TPROC& tally = PROC[13];
    int32_t l94 = LINENBPREV + 1;
    while (l94 <= LINENB && !(RLINE[l94].PX == 13 && RLINE[l94].NU == 94)) ++l94;
    ASSERT_LT(l94, LINENB) << "line 94 of TALLY, and one after it";
    EXPECT_EQ(RLINE[l94].AD, tally.DB + 7);
    EXPECT_EQ(RLINE[l94].SV, 0xA1) << "the code byte, not the breakpoint written for line 93";
    EXPECT_EQ(RLINE[l94 + 1].AD, tally.DB + 16);
    // The statics keep their absolute addresses.
    EXPECT_EQ(static_cast<uint32_t>(VRB[PROC[13].VR + 2].ADR), file.address_of("_Lt_0049"));
}

inline void expect_records_tables(const LoadedFile& file) {
    std::vector<int32_t> fill_lines = {68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 86};
    std::vector<int32_t> main_lines = {1};
    for (int32_t n = 88; n <= 114; ++n) main_lines.push_back(n);
    expect_procs(file, 1,
                 {
                     {"BUMP", "_BUMP@4", 60, "Void", 0, {60, 61, 62}, {{"N", MEM_BYVAL, "Integer"}}},
                     {"HALF", "_HALF@4", 64, "Integer", 0, {64, 65, 66}, {{"N", MEM_BYVAL, "Integer"}}},
                     {"FILL",
                      "_FILL@0",
                      68,
                      "Void",
                      0,
                      fill_lines,
                      {{"I", MEM_LOCAL, "Integer"},
                       {"J", MEM_LOCAL, "Integer"},
                       {"K", MEM_LOCAL, "Integer"},
                       {"TOTAL", MEM_LOCAL, "Integer"}}},
                     {"main",
                      "_main",
                      1,
                      "Integer",
                      0,
                      main_lines,
                      {{"__FB_ARGC__", MEM_BYVAL, "Integer"}, {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2}}},
                 });
    expect_globals({
        {"REC", MEM_SHARED, "TRECORD"},
        {"NUM", MEM_SHARED, "TNUMBER"},
        {"SCORES", MEM_SHARED, "Integer", 0, ARR_DIMS1},
        {"GRID", MEM_SHARED, "Integer", 0, ARR_DIMS3},
        {"VALUES", MEM_SHARED, "Integer", 0, ARR_DYNAMIC},
        {"GREETING", MEM_SHARED, "String"},
        {"ZNAME", MEM_SHARED, "Zstring"},
        {"FIXED", MEM_SHARED, "Fstring"},
        {"LIMIT", MEM_SHARED, "Integer"},
        {"COLOUR", MEM_SHARED, "TCOLOR"},
        {"PINT", MEM_SHARED, "Integer", 1},
        {"PPINT", MEM_SHARED, "Integer", 2},
        {"PPPINT", MEM_SHARED, "Integer", 3},
        {"PREC", MEM_SHARED, "TRECORD", 1},
        {"PSUB", MEM_SHARED, "Void", PT_SUB + 1},
        {"PFUN", MEM_SHARED, "Integer", PT_FUNCTION + 1},
        {"COUNTER", MEM_SHARED, "Integer"},
    });
    expect_saved_bytes(file);

    const int32_t flags = type_named("TFLAGS"), inner = type_named("TINNER"), colour = type_named("TCOLOR");
    EXPECT_EQ(UDT[flags].LG, 4);
    expect_fields(
        flags,
        {{"LO", TYPE_BITFIELD, 0, 0, 13}, {"MID", TYPE_BITFIELD, 1, 5, 3}, {"HI", TYPE_BITFIELD, 2, 0, 16}});
    const int32_t record = type_named("TRECORD");
    EXPECT_EQ(UDT[record].LG, 44);
    expect_fields(record, {{"FLAGS", flags, 0, 0, 0},
                           {"POS", inner, 4, 0, 0},
                           {"TITLE", TYPE_ZSTRING, 12, 0, 0},
                           {"CODE", TYPE_FSTRING, 22, 0, 0},
                           {"ID", 5, 32, 0, 0},
                           {"COUNT", TYPE_INTEGER, 36, 0, 0},
                           {"COLOUR", colour, 40, 0, 0}});
    expect_fields(type_named("TNUMBER"), {{"I", TYPE_INTEGER, 0, 0, 0}, {"B", 3, 0, 0, 0}});
    // The enumeration uses its own items.
    EXPECT_EQ(UDT[colour].EN, colour);
    ASSERT_EQ(UDT[colour].UB - UDT[colour].LB, 2);
    const char* items[] = {"RED", "GREEN", "BLUE"};
    const int32_t values[] = {0, 5, 6};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CUDT[UDT[colour].LB + k].NM, items[k]);
        EXPECT_EQ(CUDT[UDT[colour].LB + k].VAL(), values[k]);
    }
    const TARR& grid = ARR[VRB[4].ARR];
    const TNLU bounds[] = {{1, 3}, {0, 2}, {0, 1}};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(grid.NLU[d].LB, bounds[d].LB);
        EXPECT_EQ(grid.NLU[d].UB, bounds[d].UB);
    }
    EXPECT_EQ(ARR[VRB[3].ARR].NLU[0].UB, 4);
}

inline void expect_modules_tables(const LoadedFile& file) {
    expect_procs(
        file, 1,
        {
            {"DOUBLED", "_DOUBLED@4", 16, "Integer", 0, {16, 17, 18}, {{"N", MEM_BYVAL, "Integer"}}},
            {"main",
             "_main",
             1,
             "Integer",
             0,
             {1, 10, 11, 13, 14, 15, 16, 17, 18},
             {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
              {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
              {"KIND", MEM_LOCAL, "TSHAPE"},
              {"N", MEM_LOCAL, "Integer"}}},
            {"CORNERS", "_CORNERS@4", 8, "Integer", 0, {8, 9, 10, 11, 12}, {{"S", MEM_BYVAL, "TSHAPE"}}},
            {"RECORD", "_RECORD@4", 14, "Void", 0, {14, 15, 16, 17}, {{"S", MEM_BYVAL, "TSHAPE"}}},
            {"{MODLEVEL}", "_fb_ctor__modpart", 1, "Void", 0, {1, 19}, {}},
            {"TRIPLE", "_TRIPLE@4", 4, "Integer", 0, {4, 5, 6}, {{"N", MEM_BYVAL, "Integer"}}},
        });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"},
                    {"COUNTER", MEM_COMMON, "Integer"},
                    {"LASTSHAPE", MEM_SHARED, "TSHAPE"}});
    expect_saved_bytes(file);
    const std::string folder = lower(fixture_folder("modules"));
    ASSERT_EQ(SOURCENB, 3);
    EXPECT_EQ(SOURCE[0], folder + "modules.bas");
    EXPECT_EQ(SOURCE[1], folder + "shapes.bi");
    EXPECT_EQ(SOURCE[2], folder + "modpart.bas");
    EXPECT_EQ(SOURCE[3], folder + "modempty.bas");
    const uint16_t want_sr[] = {1, 0, 2, 2, 2, 3};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PROC[i].SR, want_sr[i - 1]) << PROC[i].NM;
    for (int32_t l = 1; l <= LINENB; ++l) EXPECT_EQ(RLINE[l].SX, PROC[RLINE[l].PX].SR) << "line entry " << l;
    // The empty module level of modempty left no line to stop on.
    const uint32_t empty = file.address_of("_fb_ctor__modempty");
    for (int32_t l = 1; l <= LINENB; ++l) EXPECT_NE(RLINE[l].AD, empty) << "line entry " << l;
    // The enumeration of the second module uses the items of the first.
    const int32_t second = VRB[3].TYP, first = VRB[PROC[2].VR + 2].TYP;
    EXPECT_NE(first, second);
    EXPECT_EQ(UDT[second].EN, first);
    EXPECT_EQ(UDT[second].LB, UDT[first].LB);
}

// dllhost.exe alone: the library it loads comes later, with its own loading.
inline void expect_dllhost_tables(const LoadedFile& file) {
    expect_procs(file, 1,
                 {{"main",
                   "_main",
                   1,
                   "Integer",
                   0,
                   {1, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21},
                   {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                    {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
                    {"LIB", MEM_LOCAL, "Void", 1},
                    {"ADD", MEM_LOCAL, "Integer", PT_FUNCTION + 1},
                    {"GREET", MEM_LOCAL, "Void", PT_SUB + 1},
                    {"SUM", MEM_LOCAL, "Integer"}}}});
    expect_saved_bytes(file);
    ASSERT_EQ(SOURCENB, 0);
    EXPECT_EQ(SOURCE[0], lower(fixture_folder("fixdll")) + "dllhost.bas");
}

// fixdll.dll loaded at `file.base` after dllhost.exe, which brought one procedure and no global.
inline void expect_fixdll_tables(const LoadedFile& file) {
    expect_procs(file, 2,
                 {
                     {"ADDNUMBERS",
                      "_ADDNUMBERS@8",
                      7,
                      "Integer",
                      0,
                      {7, 8, 9, 10},
                      {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}}},
                     {"GREET",
                      "_GREET@4",
                      12,
                      "Void",
                      0,
                      {12, 13, 14, 15, 16, 17, 18},
                      {{"COUNT", MEM_BYVAL, "Integer"}, {"K", MEM_LOCAL, "Integer"}}},
                     {"{MODLEVEL}", "_fb_ctor__fixdll", 1, "Void", 0, {1, 20}, {}},
                 });
    expect_globals({{"CALLS", MEM_SHARED, "Integer"}});
    EXPECT_EQ(static_cast<uint32_t>(VRB[1].ADR), file.address_of("_CALLS"));
    expect_saved_bytes(file);
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("fixdll")) + "fixdll.bas");
    EXPECT_EQ(PROC[2].SR, 1);
}

// dllimport.exe and fixdll.dll, which Windows loads with the program, before its first line: the
// program's tables first, then the library's appended after them. The counters are set back to
// what they were between the two loadings while each part is checked.
inline void expect_dllimport_tables(const LoadedFile& exe, const LoadedFile& dll) {
    const int32_t procs = PROCNB, lines = LINENB;
    int32_t own_lines = 0;
    while (own_lines < lines && RLINE[own_lines + 1].PX == 1) ++own_lines;
    PROCNB = 1;
    LINENB = own_lines;
    expect_procs(exe, 1,
                 {{"main",
                   "_main",
                   1,
                   "Integer",
                   0,
                   {1, 6, 7, 8},
                   {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                    {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
                    {"SUM", MEM_LOCAL, "Integer"}}}});
    expect_saved_bytes(exe);
    EXPECT_EQ(SOURCE[0], lower(fixture_folder("fixdll")) + "dllimport.bas");
    PROCNB = procs;
    LINENBPREV = LINENB;
    LINENB = lines;
    expect_fixdll_tables(dll);
}

// The gcc back end's C compiled by gcc 12 with -gstabs+ -O0.
inline void expect_gcc12_tables(const LoadedFile& file) {
    expect_procs(
        file, 1,
        {
            {"SCALE",
             "_SCALE@12",
             13,
             "Integer",
             0,
             {13, 14, 15, 16, 17},
             {{"P", MEM_BYVAL, nullptr}, {"FACTOR", MEM_BYVAL, nullptr}, {"SUM", MEM_LOCAL, nullptr}}},
            {"ACCUMULATE", "_ACCUMULATE@4", 19, "Void", 0, {19, 20, 21}, {{"VALUE", MEM_BYVAL, nullptr, 1}}},
            {"main",
             "_main",
             23,
             "Integer",
             0,
             {23, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35},
             {{"__FB_ARGC__", MEM_BYVAL, nullptr},
              {"__FB_ARGV__", MEM_BYVAL, nullptr, 2},
              {"PT", MEM_LOCAL, nullptr},
              {"I", MEM_LOCAL, nullptr},
              {"S", MEM_LOCAL, nullptr, 0, ARR_DYNAMIC},
              {"R", MEM_LOCAL, nullptr}}},
        });
    expect_globals({{"TOTAL", MEM_SHARED, nullptr}});
    expect_saved_bytes(file);
    // The End Sub line (21) is at the NOP gcc puts at its label, and is where the body ends.
    const TPROC& acc = PROC[2];
    const TLINE& end_sub = RLINE[8];
    ASSERT_EQ(end_sub.PX, 2);
    EXPECT_EQ(end_sub.NU, 21);
    EXPECT_EQ(end_sub.SV, 0x90);
    EXPECT_EQ(acc.FN, end_sub.AD);
    // The End Function line (17) takes the address of the closing brace.
    EXPECT_EQ(PROC[1].FN, RLINE[5].AD);
    EXPECT_EQ(RLINE[5].SV, 0xC9) << "leave";
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[0], fixture_folder("gcc12", '/') + "gcc12.bas");
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("gcc12", '/')) + "gcc12.bas");
    EXPECT_EQ(SRCCOMP[0], 1);
    EXPECT_EQ(SRCCOMP[1], 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(PROC[i].SR, 1);
}

// The gcc back end's real layout: headers numbered by gcc's continuation of the previous #line,
// loops and Select Case as labels and gotos, compiled by gcc 12 with -gstabs+ -O0. Every line
// with code has an entry, in address order; the entry of each procedure carries its first line.
inline void expect_gccflow_tables(const LoadedFile& file) {
    expect_procs(file, 1,
                 {
                     {"TRIPLE",
                      "_TRIPLE@4",
                      9,
                      "Integer",
                      0,
                      {9, 9, 10, 11, 12},
                      {{"N", MEM_BYVAL, "Integer"}, {"T", MEM_LOCAL, "Integer"}}},
                     // The For line, then its body, though the Next's landing NOP lies between them.
                     {"ADDUP",
                      "_ADDUP@4",
                      15,
                      "Void",
                      0,
                      {15, 15, 16, 17, 18, 19, 20},
                      {{"N", MEM_BYVAL, "Integer"}, {"I", MEM_LOCAL, "Integer"}}},
                     // "Case 2, 3" twice: the jump out of Case 1, then its own test.
                     {"CLASSIFY",
                      "_CLASSIFY@4",
                      23,
                      "Integer",
                      0,
                      {23, 23, 24, 25, 26, 27, 27, 28, 29, 30, 32, 33, 34, 35, 37, 38},
                      {{"V", MEM_BYVAL, "Integer"}, {"R", MEM_LOCAL, "Integer"}}},
                     {"main",
                      "_main",
                      40,
                      "Integer",
                      0,
                      {40, 40, 41, 42, 43, 44, 45, 46, 47},
                      {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                       {"__FB_ARGV__", MEM_BYVAL, nullptr, 2},
                       {"K", MEM_LOCAL, "Integer"}}},
                 });
    expect_globals({{"TOTAL", MEM_SHARED, nullptr}});
    expect_saved_bytes(file);
    for (int32_t l = 1; l <= LINENB; ++l) EXPECT_EQ(RLINE[l].SX, 1) << "line entry " << l;
    // End Sub stands at the NOP of its label; no other entry is a NOP.
    for (int32_t l = 1; l <= LINENB; ++l)
        EXPECT_EQ(RLINE[l].SV == 0x90, RLINE[l].PX == 2 && RLINE[l].NU == 20) << "line entry " << l;
    EXPECT_EQ(PROC[2].FN, RLINE[12].AD);
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[0], fixture_folder("gccflow", '/') + "gccflow.bas");
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("gccflow", '/')) + "gccflow.bas");
}

// The stabs of gcc 4.x, the form the gcc back end rules were made for.
inline void expect_gcc4_tables(const LoadedFile& file) {
    expect_procs(
        file, 1,
        {
            {"COMBINE", "_COMBINE@4", 14, "Integer", 0, {14, 14, 15, 16}, {{"P", MEM_BYVAL, nullptr, 1}}},
            {"ADDUP", "_ADDUP@0", 18, "Void", 0, {18, 19, 20, 21, 22, 23}, {{"I", MEM_LOCAL, "Integer"}}},
            {"main",
             "_main",
             25,
             "Integer",
             0,
             {25, 25, 26, 28, 29, 30, 31, 32, 33, 34},
             {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
              {"__FB_ARGV__", MEM_BYVAL, nullptr, 2},
              {"PR", MEM_LOCAL, "TPAIR"},
              {"S", MEM_LOCAL, "String"}}},
        });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"}, {"TABLE", MEM_SHARED, "Integer", 0, ARR_DIMS1}});
    expect_saved_bytes(file);
    // Sub: the closing brace's entry moves to the line before (End Sub). Function: the entry
    // before the brace takes the brace's address (End Function at the epilogue).
    EXPECT_EQ(PROC[2].FN, RLINE[10].AD);
    EXPECT_EQ(RLINE[10].SV, 0xC9);
    EXPECT_EQ(PROC[1].FN, RLINE[4].AD);
    EXPECT_EQ(RLINE[4].SV, 0xC9);
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[0], fixture_folder("gcc4", '/') + "gcc4.bas");
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("gcc4")) + "gcc4.bas");
}

// Each fixture program with the expectations of the tables it gives alone.
struct FixtureTables {
    const char* program;
    void (*expect)(const LoadedFile&);
};

inline const FixtureTables FIXTURE_TABLES[] = {
    {"demo.exe", expect_demo_tables},
    {"procs.exe", expect_procs_tables},
    {"records.exe", expect_records_tables},
    {"modules.exe", expect_modules_tables},
    // fixdll.dll is loaded by the program after its first line, when the tool has stopped
    // (dllimport.exe has it loaded with the program).
    {"dllhost.exe", expect_dllhost_tables},
    {"gcc12.exe", expect_gcc12_tables},
    {"gcc4.exe", expect_gcc4_tables},
    {"gccflow.exe", expect_gccflow_tables},
};

// A case prints as its program's name, not as the bytes of its pointers.
inline void PrintTo(const FixtureTables& c, std::ostream* os) { *os << c.program; }

// The test case of a fixture program: "demo" for demo.exe.
inline std::string fixture_case_name(const ::testing::TestParamInfo<FixtureTables>& info) {
    const std::string name = info.param.program;
    return name.substr(0, name.find('.'));
}

}  // namespace sextant::test
