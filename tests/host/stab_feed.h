// Test support for the stab string readers: a fresh table state, a recording message sink, the few
// steps of the stabs loader that drive the readers (symbols, procedure records, module ends), the
// stabs of a fixture image, and a check that the tables hold only valid indexes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "debuginfo/gcc_translate.h"
#include "debuginfo/proc_names.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_strings.h"
#include "core/debuggee_memory.h"
#include "core/messages.h"

namespace sextant::stabtest {

class RecordingMessages : public MessageSink {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    int show(const std::string& caption, const std::string& text, unsigned) override {
        shown.emplace_back(caption, text);
        return SX_IDOK;
    }
};

// Each test starts from the state of a newly started debuggee, its messages recorded.
class StabTest : public ::testing::Test {
protected:
    RecordingMessages messages;
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        GENGCC = 0;
        VRBPTR = &VRBGBL;
        UI_SET_MESSAGE_SINK(&messages);
    }
    void TearDown() override { UI_SET_MESSAGE_SINK(nullptr); }

    // One symbol record, as the loader hands it over.
    void sym(std::string text, uint32_t ad = 0, int32_t delta = 0) { CUTUP_1(text, ad, delta); }
    // A procedure record with its string, registered as the loader does.
    void proc(std::string text) {
        const std::string name = CUTUP_PROC(text);
        ++PROCNB;
        PROC[PROCNB].NM = name.substr(0, name.find('@'));
        if (GENGCC == 1) TRANSLATE_GCC(text);
        const size_t colon = text.find(':');
        std::string result = colon == std::string::npos ? std::string() : text.substr(colon + 2, 99);
        CUTUP_RETVAL(PROCNB, result);
        PROC[PROCNB + 1].VR = PROC[PROCNB].VR;
    }
    // The variables of procedure i.
    std::vector<const TVRB*> locals_of(int i) const {
        std::vector<const TVRB*> out;
        for (uint32_t v = PROC[i].VR; v < PROC[i + 1].VR; ++v) out.push_back(&VRB[v]);
        return out;
    }
    const TVRB* global(const std::string& name) const {
        for (int i = 1; i <= VRBGBL; ++i) {
            if (VRB[i].NM == name) return &VRB[i];
        }
        return nullptr;
    }
    const TVRB* local(const std::string& name) const {
        for (int i = VLOCFIRST; i <= VRBLOC; ++i) {
            if (VRB[i].NM == name) return &VRB[i];
        }
        return nullptr;
    }
    // The global or local of that name; a failure and an empty variable when there is none.
    const TVRB& var(const std::string& name) const {
        static const TVRB none;
        const TVRB* v = global(name) ? global(name) : local(name);
        if (v == nullptr) ADD_FAILURE() << "no variable " << name;
        return v ? *v : none;
    }
    int type_named(const std::string& name) const {
        for (int i = TYPE_FIRSTUSER; i <= UDTMAX; ++i) {
            if (UDT[i].NM == name) return i;
        }
        return 0;
    }
};

// The records of a .stab section with their strings.
struct StabRecord {
    uint8_t type = 0;
    uint8_t other = 0;
    uint16_t desc = 0;
    uint32_t value = 0;
    std::string text;
};

// Reads .stab and .stabstr of the image laid out at `base` in `mem`.
inline std::vector<StabRecord> read_stabs(DebuggeeMemory& mem, uint32_t base) {
    auto u32 = [&](uint32_t at) {
        uint32_t v = 0;
        mem.read(at, &v, 4);
        return v;
    };
    const uint32_t pe = base + u32(base + 0x3C);
    uint16_t sections = 0;
    mem.read(pe + 6, &sections, 2);
    uint32_t stab = 0, stabstr = 0, stabstr_size = 0;
    for (uint32_t k = 0; k < sections; ++k) {
        const uint32_t at = pe + 0xF8 + 40 * k;
        char name[9] = {};
        mem.read(at, name, 8);
        if (std::strcmp(name, ".stab") == 0) stab = u32(at + 12);
        if (std::strcmp(name, ".stabstr") == 0) stabstr = u32(at + 12), stabstr_size = u32(at + 8);
    }
    std::vector<StabRecord> out;
    if (stab == 0 || stabstr == 0) return out;
    for (uint32_t at = base + stab + 12;; at += 12) {
        uint8_t raw[12] = {};
        if (!mem.read(at, raw, 12)) break;
        StabRecord r;
        uint32_t strx = 0;
        std::memcpy(&strx, raw, 4);
        r.type = raw[4];
        r.other = raw[5];
        std::memcpy(&r.desc, raw + 6, 2);
        std::memcpy(&r.value, raw + 8, 4);
        if (r.type == 0 && r.other == 0) break;
        if (strx != 0 && strx < stabstr_size) {
            std::vector<char> text(stabstr_size - strx + 1, '\0');
            mem.read(base + stabstr + strx, text.data(), stabstr_size - strx);
            r.text = text.data();
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Checks that every index the readers stored is one the consumers may use.
inline void expect_tables_sound() {
    ASSERT_GE(VRBGBL, 0);
    ASSERT_LE(VRBGBL, VGBLMAX);
    ASSERT_GE(VRBLOC, VGBLMAX);
    ASSERT_LE(VRBLOC, VRBMAX);
    ASSERT_GE(CUDTNB, 0);
    ASSERT_LE(CUDTNB, CUDTMAX);
    ASSERT_GE(ARRNB, 0);
    ASSERT_LE(ARRNB, ARRMAX);
    ASSERT_GE(UDTMAX, 0);
    ASSERT_LE(UDTMAX, TYPESTORABLE);
    auto link_ok = [](int32_t arr) { return arr == ARR_DYNAMIC || (arr >= 0 && arr <= ARRNB); };
    auto check_var = [&](int i) {
        const TVRB& v = VRB[i];
        EXPECT_TRUE(v.TYP >= 0 && v.TYP <= TYPESTORABLE) << i << " " << v.NM << " " << v.TYP;
        EXPECT_TRUE(link_ok(v.ARR)) << i << " " << v.NM << " " << v.ARR;
        EXPECT_TRUE(v.PT >= 0 && v.PT <= 255) << i << " " << v.NM << " " << v.PT;
    };
    for (int i = 1; i <= VRBGBL; ++i) check_var(i);
    for (int i = VLOCFIRST; i <= VRBLOC; ++i) check_var(i);
    for (int t = TYPE_FIRSTUSER; t <= UDTMAX; ++t) {
        const TUDT& u = UDT[t];
        if (u.NM.empty() || u.LB > u.UB) continue;  // never stored, or no component
        ASSERT_GE(u.LB, 1) << t;
        ASSERT_LE(u.UB, CUDTNB) << t;
        if (u.EN != 0) {
            EXPECT_TRUE(u.EN >= 1 && u.EN <= UDTMAX) << t;
            continue;
        }
        for (int c = u.LB; c <= u.UB; ++c) {
            const TCUDT& m = CUDT[c];
            EXPECT_TRUE((m.TYP >= 0 && m.TYP <= TYPESTORABLE) || m.TYP == TYPE_BITFIELD) << t << " " << m.NM;
            EXPECT_TRUE(link_ok(m.ARR)) << t << " " << m.NM;
            if (m.TYP == TYPE_BITFIELD) {
                EXPECT_TRUE(m.OFB < 8 && m.LG >= 1 && m.LG <= 64) << m.NM;
            }
        }
    }
    for (int a = 1; a <= ARRNB; ++a) EXPECT_LE(ARR[a].DM, 6u);
    const char* predefined[] = {"Unknown", "Integer", "Byte",     "Ubyte",     "Zstring",  "Short",
                                "Ushort",  "Void",    "Uinteger", "Longint",   "Ulongint", "Single",
                                "Double",  "String",  "Fstring",  "fb_Object", "Boolean"};
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(UDT[i].NM, predefined[i]) << "predefined type " << i;
}

}  // namespace sextant::stabtest
