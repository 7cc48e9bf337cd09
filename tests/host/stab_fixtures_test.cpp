// The symbol readers on the stabs of the real fixture images (assembler back end: records,
// procedures, several modules; gcc 12: the gcc12 fixture), fed in stream order as the loader
// hands them over.
#include <gtest/gtest.h>

#include "fixture_images.h"
#include "stab_feed.h"

namespace sextant {
namespace {

// Feeds the stab records of fixture images through the symbol readers and checks the tables they
// fill. load() reads the records in stream order and dispatches each by its type to the module
// end, the compiler mark, the procedure registration or the symbol reader. The order matters,
// because the readers keep state between records, such as GENGCC and the current procedure. The
// tests then look entries up by name, and finish with a check that the stored indexes are in
// range. When an image is not available, load() returns false and the test ends without checking
// anything.
class StabFixtures : public stabtest::StabTest {
protected:
    // Loads `name` and feeds its symbol, procedure, compiler-mark and module records.
    bool load(const std::string& name) {
        auto image = ::sextant::testing::fixture_image(name);
        if (!image) return false;
        // How far the image was laid out from its preferred base: 0 when it sits there, negative
        // when it lies lower. It goes to the symbol reader together with each record's value.
        const int32_t delta = int32_t(image->base() - image->preferred_base());
        const auto records = stabtest::read_stabs(*image, image->base());
        EXPECT_FALSE(records.empty()) << name;
        for (const stabtest::StabRecord& r : records) {
            if (r.other != 0) continue;
            switch (r.type) {
                case 0x64:
                    // An empty string closes the module. A named one starts a source, which counts
                    // as not compiled by gcc until its own mark arrives.
                    if (r.text.empty()) {
                        TYPE_MODULE_END();
                    } else {
                        GENGCC = 0;
                    }
                    break;
                case 0x3C:
                    // Must be seen before the module's procedures, since proc() translates the
                    // strings only while GENGCC is 1.
                    if (r.text == "gcc2_compiled.") GENGCC = 1;
                    break;
                case 0x24:
                    if (!r.text.empty()) procedure(r.text);
                    break;
                case 0x20:
                case 0x26:
                case 0x28:
                case 0x80:
                case 0xA0:
                    // These five types share one reader, which is given the text, value and delta
                    // but not the type number.
                    if (!r.text.empty()) sym(r.text, r.value, delta);
                    break;
                default:
                    break;
            }
        }
        return true;
    }
    // Filters before registering, so a rejected name does not advance PROCNB. Names containing
    // ".LT" are dropped, and so is a second "main"; other repeated names are registered again.
    void procedure(const std::string& text) {
        const std::string name = CUTUP_PROC(text);
        if (name.empty() || name.find(".LT") != std::string::npos) return;
        for (int i = 1; i <= PROCNB; ++i) {
            if (name == "main" && PROC[i].NM == "main") return;
        }
        proc(text);
    }
    // Returns the first match, or 0 when there is none, as procedures are numbered from 1.
    int proc_named(const std::string& name) const {
        for (int i = 1; i <= PROCNB; ++i) {
            if (PROC[i].NM == name) return i;
        }
        return 0;
    }
    // Does not return null: a missing component records a failure and yields an empty one, so
    // callers can dereference the result directly.
    const TCUDT* component(int t, const std::string& name) const {
        static const TCUDT none;
        for (int c = UDT[t].LB; c <= UDT[t].UB; ++c) {
            if (CUDT[c].NM == name) return &CUDT[c];
        }
        ADD_FAILURE() << "no component " << name;
        return &none;
    }
};

TEST_F(StabFixtures, RecordsFixture) {
    if (!load("records.exe")) return;
    const int rec = type_named("TRECORD");
    ASSERT_NE(rec, 0);
    EXPECT_EQ(var("REC").TYP, rec);
    EXPECT_EQ(UDT[rec].LG, 44);
    const TCUDT* code = component(rec, "CODE");
    EXPECT_EQ(code->TYP, TYPE_FSTRING) << "String * 8 is no bit field";
    EXPECT_EQ(component(rec, "TITLE")->TYP, TYPE_ZSTRING);
    const TCUDT* mid = component(type_named("TFLAGS"), "MID");
    // For a bit field OFS is in bytes while OFB and LG are in bits. MID starts at bit 1 * 8 + 5 =
    // 13 and takes 3 bits, 13 to 15.
    EXPECT_EQ(mid->TYP, TYPE_BITFIELD);
    EXPECT_EQ(mid->OFS, 1u);
    EXPECT_EQ(mid->OFB, 5u);
    EXPECT_EQ(mid->LG, 3u);
    const int color = type_named("TCOLOR");
    // An enumeration's EN holds the index of the entry that owns its values, here its own.
    EXPECT_EQ(UDT[color].EN, color);
    EXPECT_EQ(component(rec, "COLOUR")->TYP, color);
    // Counted by hand because global() stops at the first match and would hide a duplicate.
    int values = 0;
    for (int i = 1; i <= VRBGBL; ++i) values += VRB[i].NM == "VALUES";
    EXPECT_EQ(values, 1);
    EXPECT_EQ(var("VALUES").ARR, ARR_DYNAMIC);
    EXPECT_EQ(var("VALUES").TYP, TYPE_INTEGER);
    ASSERT_GT(var("GRID").ARR, 0);
    EXPECT_EQ(ARR[var("GRID").ARR].DM, 3u);
    EXPECT_EQ(var("PPPINT").PT, 3);
    EXPECT_EQ(var("PSUB").PT, 201);
    EXPECT_EQ(var("PSUB").TYP, TYPE_VOID);
    EXPECT_EQ(var("PFUN").PT, 221);
    EXPECT_EQ(var("PFUN").TYP, TYPE_INTEGER);
    EXPECT_EQ(global("SEXTANT_COMPIL_INFO"), nullptr);
    // The exact total catches a stray or lost variable that the lookups by name above would not
    // notice.
    EXPECT_EQ(VRBGBL, 17);
    EXPECT_TRUE(messages.shown.empty());
    stabtest::expect_tables_sound();
}

TEST_F(StabFixtures, ModulesFixtureSharesTheEnumerationAndTheCommon) {
    if (!load("modules.exe")) return;
    std::vector<int> shapes;
    // type_named() would return only the first TSHAPE, so all entries are collected, in index
    // order.
    for (int t = TYPE_FIRSTUSER; t <= UDTMAX; ++t) {
        if (UDT[t].NM == "TSHAPE") shapes.push_back(t);
    }
    ASSERT_EQ(shapes.size(), 2u) << "one entry per module, neither overwritten";
    EXPECT_EQ(UDT[shapes[0]].EN, shapes[0]);
    // The second entry refers to the first and shares its component range, so the values are
    // stored only once.
    EXPECT_EQ(UDT[shapes[1]].EN, shapes[0]);
    EXPECT_EQ(UDT[shapes[1]].LB, UDT[shapes[0]].LB);
    const TVRB* kind = local("KIND");
    const TVRB* last = global("LASTSHAPE");
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(last, nullptr);
    // Compared by name, since either of the two TSHAPE entries is a valid type for the variable.
    EXPECT_EQ(UDT[kind->TYP].NM, "TSHAPE");
    EXPECT_EQ(UDT[last->TYP].NM, "TSHAPE");
    int counters = 0;
    for (int i = 1; i <= VRBGBL; ++i) counters += VRB[i].NM == "COUNTER";
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(var("COUNTER").MEM, MEM_COMMON);
    for (int t = TYPE_FIRSTUSER; t <= UDTMAX; ++t) EXPECT_GE(t, 18);
    stabtest::expect_tables_sound();
}

TEST_F(StabFixtures, ProceduresFixtureNamesAndResults) {
    if (!load("procs.exe")) return;
    struct Want {
        const char* name;
        int32_t rv;
        int32_t pt;
    };
    const int vec = type_named("TVEC3");
    ASSERT_NE(vec, 0);
    // RV is an index into UDT, and 12 is the predefined Double. The stored names include parameter
    // types, which is what tells the two TWICE overloads apart.
    const Want want[] = {
        {"TDLL Let (const.,TDLL)", TYPE_VOID, 0},
        {"TDLL += (Integer)", TYPE_VOID, 0},
        {"TDLL.SUM (Get property)", TYPE_INTEGER, 0},
        {"GEO.DIST(Integer,Integer)", TYPE_INTEGER, 0},
        {"TWICE(Integer)", TYPE_INTEGER, 0},
        {"TWICE(Double)", 12, 0},
        {"GREETING", TYPE_STRING, 0},
        {"LARGEST", TYPE_INTEGER, 1},
        {"MAKEVEC", vec, 0},
    };
    for (const Want& w : want) {
        const int p = proc_named(w.name);
        // Stops here on 0, which means not found and would otherwise read PROC[0].
        ASSERT_NE(p, 0) << w.name;
        EXPECT_EQ(PROC[p].RV, w.rv) << w.name;
        EXPECT_EQ(PROC[p].PT, w.pt) << w.name;
    }
    const int tdll = type_named("TDLL");
    // locals_of() takes the variables from this procedure's VR up to, but not including, the next
    // one's, so a variable credited to the wrong procedure would show up here.
    for (const TVRB* v : locals_of(proc_named("TDLL Let (const.,TDLL)"))) EXPECT_EQ(v->TYP, tdll) << v->NM;
    for (const TVRB* v : locals_of(proc_named("MAKEVEC"))) EXPECT_NE(v->NM.substr(0, 3), "Lt_");
    stabtest::expect_tables_sound();
}

TEST_F(StabFixtures, Gcc12FixtureKeepsEveryVariable) {
    if (!load("gcc12.exe")) return;
    struct Want {
        const char* procedure;
        std::vector<std::string> names;
    };
    const Want want[] = {
        {"SCALE", {"P", "FACTOR", "SUM"}},
        {"ACCUMULATE", {"VALUE"}},
        {"main", {"__FB_ARGC__", "__FB_ARGV__", "PT", "I", "S", "R"}},
    };
    for (const Want& w : want) {
        const int p = proc_named(w.procedure);
        ASSERT_NE(p, 0) << w.procedure;
        std::vector<std::string> names;
        for (const TVRB* v : locals_of(p)) names.push_back(v->NM);
        // Comparing whole vectors checks the order and the number of variables as well as their
        // names.
        EXPECT_EQ(names, w.names) << w.procedure;
    }
    EXPECT_EQ(var("TOTAL").MEM, MEM_SHARED);
    EXPECT_EQ(local("FBSTRING"), nullptr);
    EXPECT_EQ(DEFAULTTYPE, 0);
    stabtest::expect_tables_sound();
}

}  // namespace
}  // namespace sextant
