// The symbol readers: the basic-type block, name filters, storage kinds, type references and their
// mapping to UDT indexes per module, fixed and dynamic arrays, procedure results, fatal limits and
// malformed strings.
#include <gtest/gtest.h>

#include "core/view.h"
#include "stab_feed.h"

namespace sextant {
namespace {

using stabtest::StabTest;

// The tests pass symbol strings to the readers, mostly through sym, and look at what is left in
// VRB, PROC, UDT, CUDT and ARR. VRB holds globals from 1 and locals above 3000, and a local
// belongs to the newest procedure, so proc comes first where ownership matters. Type numbers have
// a meaning only inside their module; TYPE_MODULE_END closes it and moves the next module's types
// past those in use. This block of basic types opens a module and must add nothing to the tables.
const char* const ASM_BASIC_BLOCK[] = {
    "integer:t1=-1",
    "void:t7=-11",
    "byte:t2=-6",
    "ubyte:t3=-5",
    "char:t4=-2",
    "short:t5=-3",
    "ushort:t6=-7",
    "uinteger:t8=-8",
    "longint:t9=-31",
    "ulongint:t10=-32",
    "single:t11=-12",
    "double:t12=-13",
    "string:t13=s12data:15,0,32;len:1,32,32;size:1,64,32;;",
    "fixstr:t14=-2",
    "pchar:t15=*4;",
    "boolean:t16=@s8;-16",
};

using TypeStrings = StabTest;

TEST_F(TypeStrings, BasicTypeBlockOfEachModuleLeavesNoEntry) {
    for (int module = 0; module < 2; ++module) {
        for (const char* s : ASM_BASIC_BLOCK) sym(s);
        // DEFAULTTYPE outlives the string that sets it, so the block has to end with it back at 0
        // before the module's own symbols are read.
        EXPECT_EQ(DEFAULTTYPE, 0);
        sym("TOTAL" + std::to_string(module) + ":S1", 0x404000);
        TYPE_MODULE_END();
    }
    EXPECT_EQ(VRBGBL, 2);
    EXPECT_EQ(VRBLOC, 3000);
    // The string type in the block is written as a record with three components, yet neither it
    // nor they may take a slot.
    EXPECT_EQ(UDTMAX, 0);
    EXPECT_EQ(CUDTNB, 0);
    EXPECT_EQ(VRB[1].NM, "TOTAL0");
    EXPECT_EQ(VRB[2].NM, "TOTAL1");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TypeStrings, NameFiltersKeepUserNamesOnly) {
    struct Case {
        const char* text;
        const char* kept;  // the name stored, or null when the symbol is dropped
    };
    // Case matters in these names: "tmp$3" is dropped as a generated name while "TMP$4" is kept. A
    // "$0" ending is cut off, and in "_ZN4TDLL5COUNTE" the numbers are the lengths of the name
    // parts that follow them.
    const Case cases[] = {
        {"byte:t2=-6", nullptr},
        {"_ZTSN4TDLLE:S1", nullptr},
        {"_ZTVN4TDLLE:S1", nullptr},
        {"_{fbdata}:S1", nullptr},
        {".Lt_0012:S1", nullptr},
        {"Lt_0012:v20", nullptr},
        {"A$B$:S1", nullptr},
        {"X$fb_RTTI:S1", nullptr},
        {"fb$result$:1", nullptr},
        {"vr$5:1", nullptr},
        {"tmp$3:1", nullptr},
        {"SEXTANT_COMPIL_INFO:S13", nullptr},
        {":S1", nullptr},
        {"NOCOLON", nullptr},
        {"ENUM$:t20=eA:0,;", nullptr},
        {"TOTAL:S1", "TOTAL"},
        {"TOTAL$0:S1", "TOTAL"},
        {"TMP$4:S1", "TMP$4"},
        {"$X:S1", "$X"},
        {"_ZN4TDLL5COUNTE:S1", "TDLL.COUNT"},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables, so a kept name is always at VRB[1] and a dropped one
        // leaves both counts at their start.
        TABLES_RESET();
        sym(c.text, 0x404000);
        SCOPED_TRACE(c.text);
        if (c.kept == nullptr) {
            // Locals count up from 3000, so this sum is the number of variables stored of either
            // sort.
            EXPECT_EQ(VRBGBL + VRBLOC - 3000, 0);
            EXPECT_EQ(UDTMAX, 0);
        } else {
            ASSERT_EQ(VRBGBL, 1);
            EXPECT_EQ(VRB[1].NM, c.kept);
        }
    }
}

TEST_F(TypeStrings, ScopeLettersGiveStorageKindsAndRelocation) {
    struct Case {
        const char* text;
        uint32_t ad;
        uint8_t mem;
        int32_t adr;
        bool global;
    };
    // The load offset is added to the addresses of S, G and V symbols, as 0x404000 + 0x1000 =
    // 0x405000. The v, p and plain ones hold stack offsets and must stay as they are, with
    // 0xFFFFFFF8 read as -8.
    const int32_t delta = 0x1000;
    const Case cases[] = {
        {"A:S1", 0x404000, MEM_SHARED, 0x405000, true},
        {"B:G1", 0x404010, MEM_COMMON, 0x405010, true},  // a common is relocated like a static
        {"C:V1", 0x404020, MEM_STATIC, 0x405020, false},
        {"D:v1", 8, MEM_BYREF, 8, false},
        {"E:p1", 12, MEM_BYVAL, 12, false},
        {"F:1", 0xFFFFFFF8u, MEM_LOCAL, -8, false},
    };
    proc("MAIN:F7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sym(c.text, c.ad, delta);
        const TVRB& v = c.global ? VRB[VRBGBL] : VRB[VRBLOC];
        EXPECT_EQ(&v, &VRB_CURRENT());
        EXPECT_EQ(v.NM, std::string(1, c.text[0]));
        EXPECT_EQ(v.MEM, c.mem);
        EXPECT_EQ(v.ADR, c.adr);
        EXPECT_EQ(v.TYP, 1);
        // PROC[n + 1].VR is one past the last local of procedure n, so it has to move with each
        // local added; for a global it simply stays right.
        EXPECT_EQ(PROC[2].VR, uint32_t(VRBLOC + 1)) << "each local widens the newest procedure's range";
    }
    EXPECT_EQ(VRBGBL, 2);
    // C is a static but is declared inside the procedure, so it counts as one of its locals with
    // D, E and F.
    EXPECT_EQ(locals_of(1).size(), 4u);
}

TEST_F(TypeStrings, TypeReferencesGivePointerLevelsAndMappedIndexes) {
    struct Case {
        const char* ref;
        int32_t typ;
        int32_t pt;
    };
    // In the first module the user types, numbered from 17, start at index 18.
    const Case cases[] = {
        {"1", 1, 0},
        {"13", 13, 0},
        {"15", 16, 0},
        {"16", 16, 0},
        {"17", 18, 0},
        {"25", 26, 0},
        {"20=*1", 1, 1},
        {"20=*21=*1", 1, 2},
        {"33=*34=*35=*1", 1, 3},
        {"20=*22", 23, 1},
        {"40=*41=f7", 7, 201},
        {"42=*43=f1", 1, 221},
        {"44=*45=*46=f7", 7, 202},
        {"47=*48=f49=*1", 1, 222},
        {"X", 0, 0},
        {"", 0, 0},
        {"-3", 0, 0},
        {"79998", 79999, 0},
        {"79999", 0, 0},
        {"123456789012", 0, 0},
        {"20=", 0, 0},
        {"20=*", 0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // Every variable needs its own name: a static named like the global just before it is
        // taken as a duplicate and not stored, and VRB_CURRENT would then show an earlier case.
        const std::string name = "V" + std::to_string(++n);
        sym(name + ":S" + c.ref, 0x404000);
        ASSERT_EQ(VRB_CURRENT().NM, name);
        EXPECT_EQ(VRB_CURRENT().TYP, c.typ);
        EXPECT_EQ(VRB_CURRENT().PT, c.pt);
        EXPECT_EQ(VRB_CURRENT().ARR, 0);
    }
}

TEST_F(TypeStrings, ObjectBaseTypeNumberMapsToFbObjectUntilTheModuleEnds) {
    for (const char* name : {"OBJECT", "$fb_Object"}) {
        SCOPED_TRACE(name);
        sym(std::string(name) + ":Tt20=s4$vptr:21=*1,0,32;;");
        // INDEX remembers which number this module gave the object base type, so later references
        // to 20 lead to the predefined entry instead of a user type at 21.
        EXPECT_EQ(UDT[TYPE_OBJECT].INDEX, 20);
        EXPECT_EQ(UDTMAX, 0) << "the object base type makes no entry";
        sym("O:S20", 0x404000);
        EXPECT_EQ(VRB_CURRENT().TYP, TYPE_OBJECT);
        sym("P:S22=*20", 0x404004);
        EXPECT_EQ(VRB_CURRENT().TYP, TYPE_OBJECT);
        EXPECT_EQ(VRB_CURRENT().PT, 1);
        // The mapping has to work for a component's type as well as for a variable's.
        sym("TDERIVED:Tt23=s8BASE:20,0,32;X:1,32,32;;");
        EXPECT_EQ(CUDT[UDT[24].LB].TYP, TYPE_OBJECT);
        TYPE_MODULE_END();
        // The number must be forgotten here, because the next module is free to use 20 for a type
        // of its own.
        EXPECT_EQ(UDT[TYPE_OBJECT].INDEX, 0);
        sym("Q:S20", 0x404008);
        EXPECT_GT(VRB_CURRENT().TYP, 17) << "another module's type 20 is a user type";
        TABLES_RESET();
    }
    // An INDEX of 0 means that no number is known. Compared without that check, type number 0
    // would match it and Z would become an object.
    sym("Z:S0", 0x404000);
    EXPECT_EQ(VRB_CURRENT().TYP, 0) << "no object base type known: type 0 stays Unknown";
    // Another loader (DWARF) left an entry offset in UDT[15].INDEX: a new stabs module ignores it.
    TYPE_MODULE_END();
    UDT[TYPE_OBJECT].INDEX = 45;
    sym("Y:S45", 0x404004);
    EXPECT_NE(VRB_CURRENT().TYP, TYPE_OBJECT);
}

TEST_F(TypeStrings, EachModuleTypesFollowTheLastIndexUsed) {
    // Module 1: a record numbered 17 and an enumeration numbered 20 (the modules fixture's form).
    sym("TPNT:Tt17=s8X:1,0,32;Y:1,32,32;;");
    sym("TKIND:T20=eA:0,B:1,;");
    sym("P1:S17", 0x404000);
    EXPECT_EQ(type_named("TPNT"), 18);
    EXPECT_EQ(type_named("TKIND"), 21);
    EXPECT_EQ(VRB[1].TYP, 18);
    TYPE_MODULE_END();
    // UDTCPT is what gets added to a type number from 17 up. The last index used is 21, so it
    // becomes 5, and type 17 of the next module goes to 22.
    EXPECT_EQ(UDTCPT, 21 - 16);
    // Module 2: its own type 17 lands after module 1's last type and overwrites nothing.
    sym("P2:S17", 0x404010);
    sym("TOTHER:Tt17=s4Z:1,0,32;;");
    // Number 18 is only a pointer to 17 and takes no UDT entry, which is why the last module's
    // first type lands on 23 and not 24.
    sym("Q2:S18=*17", 0x404014);
    EXPECT_EQ(UDT[18].NM, "TPNT");
    EXPECT_EQ(UDT[21].NM, "TKIND");
    EXPECT_EQ(UDT[22].NM, "TOTHER");
    EXPECT_EQ(VRB[2].TYP, 22);
    EXPECT_EQ(VRB[3].TYP, 22);
    EXPECT_EQ(VRB[3].PT, 1);
    TYPE_MODULE_END();
    // Module 3 stores nothing; module 4 still starts right after module 2.
    TYPE_MODULE_END();
    sym("TLAST:Tt17=s4Z:1,0,32;;");
    EXPECT_EQ(type_named("TLAST"), 23);
}

TEST_F(TypeStrings, UserTypesNeverLandOnPredefinedIndexes) {
    // A module end before any user type was stored, then types numbered below 17.
    TYPE_MODULE_END();
    // Nothing is stored yet, so UDTMAX - 16 would be -16 and would put type 17 on index 1, among
    // the predefined types. The offset therefore stays at 1 or more.
    EXPECT_GE(UDTCPT, 1);
    sym("T:Tt17=s4Z:1,0,32;;");
    EXPECT_EQ(type_named("T"), 18);
    sym("LOW:Tt12=s4Z:1,0,32;;");
    sym("LOWE:T16=eA:0,;");
    EXPECT_EQ(UDT[12].NM, "Double");
    EXPECT_EQ(UDT[12].LG, 8);
    EXPECT_EQ(UDT[16].NM, "Boolean");
    EXPECT_EQ(UDT[17].NM, "");
    // Still the index of T: neither the record numbered 12 nor the enumeration numbered 16 was
    // stored.
    EXPECT_EQ(UDTMAX, 18);
}

TEST_F(TypeStrings, ModuleOffsetFollowsTypesAppendedByAnotherLoader) {
    sym("T:Tt17=s4Z:1,0,32;;");
    TYPE_MODULE_END();
    // This changes after the module has ended, so an offset settled at that moment would be too
    // low. The next type 17 must still go to 501, past the types added.
    UDTMAX = 500;  // a DWARF image loaded in between appended its types
    sym("U:Tt17=s4Z:1,0,32;;");
    EXPECT_EQ(type_named("U"), 501);
    TABLES_RESET();
    EXPECT_EQ(UDT[501].NM, "") << "a new debuggee shows none of the old types";
    sym("V:Tt17=s4Z:1,0,32;;");
    EXPECT_EQ(type_named("V"), 18);
}

TEST_F(TypeStrings, FixedArraysStoreTheirBounds) {
    struct Case {
        const char* text;
        uint32_t dims;
        std::vector<TNLU> bounds;
        int32_t typ;
        int32_t pt;
    };
    // Each dimension reads "ar1;lower;upper;" and is followed by the element type, which may be a
    // further dimension. In E, dimensions six to eight of 2 elements each become one of 2 * 2 * 2
    // = 8, bounds 0 to 7, so the total stays 256.
    const Case cases[] = {
        {"A:S20=ar1;0;9;1", 1, {{0, 9}}, 1, 0},
        {"GRID:S25=ar1;1;3;26=ar1;0;2;27=ar1;0;1;1", 3, {{1, 3}, {0, 2}, {0, 1}}, 1, 0},
        {"P:S20=ar1;0;4;21=*1", 1, {{0, 4}}, 1, 1},
        {"N:S20=ar1;-5;5;12", 1, {{-5, 5}}, 12, 0},
        {"R:S20=ar1;0;2;17", 1, {{0, 2}}, 18, 0},
        // Dimensions beyond the sixth are folded into the sixth, keeping the elements' places.
        {"E:S20=ar1;0;1;21=ar1;0;1;22=ar1;0;1;23=ar1;0;1;24=ar1;0;1;25=ar1;0;1;26=ar1;0;1;27=ar1;0;1;1",
         6,
         {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 7}},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sym(c.text, 0x404000);
        const TVRB& v = VRB_CURRENT();
        // ARR is filled in order, so the array just read is the newest entry, ARR[ARRNB].
        ASSERT_EQ(v.ARR, ARRNB);
        const TARR& a = ARR[ARRNB];
        ASSERT_EQ(a.DM, c.dims);
        for (size_t d = 0; d < c.bounds.size(); ++d) {
            EXPECT_EQ(a.NLU[d].LB, c.bounds[d].LB) << d;
            EXPECT_EQ(a.NLU[d].UB, c.bounds[d].UB) << d;
        }
        EXPECT_EQ(v.TYP, c.typ);
        EXPECT_EQ(v.PT, c.pt);
    }
    const int32_t before = ARRNB;
    sym("CUT:S20=ar1;0", 0x404000);
    EXPECT_EQ(VRB_CURRENT().ARR, 0) << "no bound could be read";
    // The slot is not taken when no dimension could be read, so a broken string uses up none of
    // the table.
    EXPECT_EQ(ARRNB, before);
}

TEST_F(TypeStrings, DescriptorTypedVariablesBecomeDynamicArrays) {
    sym("__FB_ARRAYDIMTB$:Tt28=s12ELEMENTS:1,0,32;LBOUND:1,32,32;UBOUND:1,64,32;;");
    // A variable of this type is shown as the array itself. Its element type is taken from DATA,
    // here a pointer to type 1, so the elements are of type 1.
    sym("FBARRAY1:Tt29=s32DATA:30=*1,0,32;PTR:31=*1,32,32;SIZE:1,64,32;ELEMENT_LEN:1,96,32;"
        "DIMENSIONS:1,128,32;DIMTB:32=ar1;0;0;28,160,96;;");
    // The name is the same but the elements differ: DATA is a pointer to a pointer to type 12. The
    // descriptor must be found by the variable's type number and not by its name.
    sym("FBARRAY1:Tt33=s32DATA:34=*35=*12,0,32;PTR:36=*37=*12,32,32;SIZE:1,64,32;;");
    // A record component with a descriptor type gets the same treatment as a variable.
    sym("THOLD:Tt38=s32ITEMS:29,0,256;;");
    // The array and its descriptor come under the same name: one variable.
    sym("VALUES:S29", 0x404000);
    sym("VALUES:S29", 0x404000);
    sym("PTRS:S33", 0x404020);
    proc("USE:F7");
    sym("L:29", uint32_t(-32));
    ASSERT_EQ(VRBGBL, 2);
    for (const TVRB* v : {&VRB[1], &VRB[VRBLOC]}) {
        EXPECT_EQ(v->TYP, 1);
        EXPECT_EQ(v->PT, 0);
        EXPECT_EQ(v->ARR, ARR_DYNAMIC);
    }
    EXPECT_EQ(VRB[2].TYP, 12);
    EXPECT_EQ(VRB[2].PT, 1) << "DATA is a pointer to the elements: one level less";
    const TCUDT& items = CUDT[UDT[type_named("THOLD")].LB];
    EXPECT_EQ(items.TYP, 1);
    EXPECT_EQ(items.ARR, ARR_DYNAMIC);
    // The "$" at the end of the type's name is cut, and this record keeps its three components
    // like any other.
    EXPECT_EQ(UDT[type_named("__FB_ARRAYDIMTB")].UB - UDT[type_named("__FB_ARRAYDIMTB")].LB, 2);
}

TEST_F(TypeStrings, ProcedureResults) {
    struct Case {
        const char* text;
        int32_t rv;
        int32_t pt;
    };
    // All the cases write to the same PROC[1], so the empty text also shows that an earlier result
    // is replaced by 0 and not left standing. Small and capital "f" mean the same here.
    const Case cases[] = {
        {"7", 7, 0},
        {"1", 1, 0},
        {"13", 13, 0},
        {"20", 21, 0},
        {"20=*1", 1, 1},
        {"20=*21=*22", 23, 2},
        {"20=*21=f7", 7, 201},
        {"20=*21=F7", 7, 201},
        {"20=*21=F1", 1, 221},
        {"*1", 1, 1},
        {"", 0, 0},
        {"x=", 0, 0},
    };
    proc("F:F7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        CUTUP_RETVAL(1, text);
        EXPECT_EQ(PROC[1].RV, c.rv);
        EXPECT_EQ(PROC[1].PT, c.pt);
    }
    std::string text = "1";
    CUTUP_RETVAL(-1, text);
    CUTUP_RETVAL(PROCMAX + 1, text);
    // The result type follows "F" in the symbol. The name loses its extra underscore and the "@4",
    // and "P3PNT" becomes a pointer parameter, "*PNT".
    proc("__Z8TOSTRINGP3PNT@4:F13");
    EXPECT_EQ(PROC[2].NM, "TOSTRING(*PNT)");
    EXPECT_EQ(PROC[2].RV, 13);
}

TEST_F(TypeStrings, GlobalsBeyondTheLimitAreDroppedWithAMessage) {
    // A full table of globals, none at the addresses below (earlier tests leave entries behind).
    for (int i = 1; i <= VGBLMAX; ++i) VRB[i] = TVRB{"G" + std::to_string(i), 1, i, MEM_COMMON, 0, 0};
    VRBGBL = VGBLMAX;
    sym("LATE:S1", 0x404000);
    // A common is first looked up by address and dropped silently if known. The filled entries
    // have addresses 1 to 3000, so this one is new and gets as far as the limit.
    sym("LATEC:G1", 0x404004);
    EXPECT_EQ(VRBGBL, VGBLMAX);
    // Each variable turned away gives its own message.
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.first, "Init Globals");
        EXPECT_EQ(m.second, "Reached limit 3000");
    }
}

// EXPECT_EXIT runs its block in a child process, so the full tables and the changed message sink
// set there do not reach the checks that follow.
TEST_F(TypeStrings, FullLocalAndArrayTablesCloseSextant) {
    // The default sink writes the closing message to standard error.
    EXPECT_EXIT(
        {
            UI_SET_MESSAGE_SINK(nullptr);
            VRBLOC = VRBMAX;
            sym("L:1", 0);
        },
        ::testing::ExitedWithCode(0), "Need to close sextant: .*Init locals reached limit=17000");
    EXPECT_EXIT(
        {
            UI_SET_MESSAGE_SINK(nullptr);
            ARRNB = ARRMAX;
            sym("A:S20=ar1;0;9;1", 0x404000);
        },
        ::testing::ExitedWithCode(0), "Max array reached limit=1500");
    // Starts one below the limit: the last slot must still be usable, and only a local after that
    // closes the program.
    VRBLOC = VRBMAX - 1;
    sym("L:1", 0);
    EXPECT_EQ(VRBLOC, VRBMAX) << "the last local still fits";
}

TEST_F(TypeStrings, MalformedStringsNeverBreakTheTables) {
    // Far too long for any integer type, so a number read from it has to be caught before it
    // serves as a bound, an index or a size.
    const std::string huge(70000, '9');
    const std::string names(5000, 'N');
    std::string many_dims = "M:S20";
    // Of the 40 dimensions, 35 fold into the sixth. With 4 elements each that is 4^35 = 2^70, more
    // than 64 bits can hold.
    for (int i = 0; i < 40; ++i) many_dims += "=ar1;0;3;2" + std::to_string(i);
    const std::string cases[] = {
        "",
        ":",
        "X:",
        "X:S",
        "X:S=",
        "X:S20=*",
        "X:S20=ar1",
        "X:S20=ar1;",
        "X:S20=ar1;;;",
        "X:S20=ar1;0;" + huge + ";1",
        many_dims,
        "X:S20=ar1;-2147483648;2147483647;" + huge,
        "X:S" + huge,
        "X:S-" + huge,
        "X:S20=*21=f",
        "X:S20=" + std::string(1000, '*') + "1",
        "X:S20=*21=f" + std::string(500, '*'),
        "T:Tt20=s",
        "T:Tt20=s4",
        "T:Tt20=s4A",
        "T:Tt20=s4A:1",
        "T:Tt20=s4A:1,0",
        "T:Tt20=s4A:1,0,32",
        "T:Tt20=s4A:1,-8,-3;;",
        "T:Tt20=s4A:1,0,99999;;",
        "T:Tt20=s4A:1,0,0;;",
        "T:Tt" + huge + "=s4A:1,0,32;;",
        "T:Tt-5=s4A:1,0,32;;",
        "T:T=s4;;",
        "T;;:T",
        ":T;;",
        names + ":Tt21=s4" + names + ":1,0,32;;",
        "E:T22=e",
        "E:T22=e;",
        "E:T22=eA",
        "E:T22=eA:",
        "E:T22=eA:1",
        "E:T22=eA:1,B:" + huge + ",;",
        "E:T" + huge + "=eA:1,;",
        "E:T-1=eA:1,;",
        "=e;",
        "X=e:T",
        "V:S;;",
        "V:S;;20=ar1;0;1;1",
        "FB:S23=xsFBARRAY1:",
        "_ZN:S1",
        "_ZN99:S1",
        "_ZN4AB:S1",
        "X$:S1",
        "$:S1",
        "$$:S1",
        "int:t(0,1)=",
        "int:t(",
    };
    proc("P:F7");
    for (int gcc = 0; gcc <= 1; ++gcc) {
        // Runs the whole list once for each back end setting, since the readers may depend on it.
        GENGCC = int8_t(gcc);
        for (const std::string& c : cases) {
            // The reader takes a string it may change, so it gets a copy and the list stays intact
            // for the second round.
            std::string s = c;
            CUTUP_1(s, 0x404000, 0x1000);
            SCOPED_TRACE(c.substr(0, 60));
            // Checked after every string, so a broken table is reported with the text that caused
            // it.
            stabtest::expect_tables_sound();
            // A string cut short can leave this set, and the next case would then be read
            // differently.
            DEFAULTTYPE = 0;
        }
        TYPE_MODULE_END();
    }
    // A forged descriptor whose first component is an enumeration item holding any value.
    sym("FORGED:T40=eA:-99999,;");
    // The result is used as an index into UDT just below, so the type has to be found first.
    ASSERT_NE(type_named("FORGED"), 0);
    // The new name makes the enumeration pass for an array descriptor. Reading D then looks for an
    // element type in its first item, where the value -99999 is no index into UDT.
    UDT[type_named("FORGED")].NM = "FBARRAY9";
    sym("D:S40", 0x404000);
    stabtest::expect_tables_sound();
}

}  // namespace
}  // namespace sextant
