// Checks of the debug-information tables against expectations written by hand from a fixture's
// source. They read only the tables and the program file, so they hold whatever filled the
// tables: the loader on a mapped image, or the symbol tool's JSON read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "support/pe_file.h"

namespace sextant::test {

constexpr int ARR_DIMS1 = 1, ARR_DIMS3 = 3;

struct VarWant {
    const char* nm;
    uint8_t mem;
    const char* type;  // UDT name of TYP; null: not checked
    int32_t pt = 0;
    int arr = 0;  // 0 none, -1 dynamic, n: fixed with n dimensions
};

struct ProcWant {
    const char* nm;
    const char* symbol;  // its COFF symbol, giving DB
    int32_t nu;
    const char* rv;  // UDT name of the result type
    int32_t pt;
    std::vector<int32_t> lines;
    std::vector<VarWant> vars;
};

// The program file whose debug information filled the tables, and where it was loaded.
struct LoadedFile {
    const std::vector<uint8_t>& bytes;
    uint32_t base;
    // The tables are the debugger's once the program image is loaded: `main` carries the line of
    // its first statement (its first line after the entry), not the number of its header.
    bool main_line_fixed = false;
    uint32_t address_of(const char* symbol) const { return base + coff_symbol_rva(bytes, symbol); }
};

// The fixture's source folder as the debug records name it (Wine's Z: drive, backslashes).
inline std::string fixture_folder(const std::string& name, char separator = '\\') {
    std::string path = std::string("Z:") + SEXTANT_SOURCE_DIR + "/tests/fixtures/" + name + "/";
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline void expect_var(const TVRB& v, const VarWant& w) {
    SCOPED_TRACE(w.nm);
    EXPECT_EQ(v.NM, w.nm);
    EXPECT_EQ(v.MEM, w.mem);
    if (w.type) {
        ASSERT_GE(v.TYP, 0);
        ASSERT_LE(v.TYP, TYPESTORABLE);
        EXPECT_EQ(UDT[v.TYP].NM, w.type);
    }
    EXPECT_EQ(v.PT, w.pt);
    if (w.arr > 0) {
        ASSERT_GT(v.ARR, 0);
        EXPECT_EQ(ARR[v.ARR].DM, static_cast<uint32_t>(w.arr));
    } else {
        EXPECT_EQ(v.ARR, w.arr);
    }
}

// The procedures from PROC[first] on, their lines in order, their variables.
inline void expect_procs(const LoadedFile& file, int32_t first, const std::vector<ProcWant>& want) {
    ASSERT_EQ(PROCNB - first + 1, static_cast<int32_t>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) {
        const int32_t i = first + static_cast<int32_t>(k);
        const TPROC& p = PROC[i];
        const ProcWant& w = want[k];
        SCOPED_TRACE(w.nm);
        EXPECT_EQ(p.NM, w.nm);
        const bool fixed = file.main_line_fixed && p.NM == "main" && w.lines.size() > 1;
        EXPECT_EQ(p.NU, fixed ? w.lines[1] : w.nu);
        EXPECT_EQ(UDT[p.RV].NM, w.rv);
        EXPECT_EQ(p.PT, w.pt);
        EXPECT_EQ(p.ST, 1);
        const uint32_t rva = coff_symbol_rva(file.bytes, w.symbol);
        ASSERT_NE(rva, 0u) << w.symbol;
        EXPECT_EQ(p.DB, file.base + rva);
        EXPECT_LE(p.DB, p.FN);
        EXPECT_LE(p.FN, p.ED);
        std::vector<int32_t> numbers;
        uint32_t previous = 0;
        for (int32_t l = LINENBPREV + 1; l <= LINENB; ++l) {
            if (RLINE[l].PX != i) continue;
            if (numbers.empty()) {
                EXPECT_EQ(RLINE[l].AD, p.DB) << "the first line is the entry";
            } else {
                EXPECT_GT(RLINE[l].AD, previous);
            }
            EXPECT_LT(RLINE[l].AD, p.ED);
            previous = RLINE[l].AD;
            numbers.push_back(RLINE[l].NU);
        }
        EXPECT_EQ(numbers, w.lines);
        ASSERT_EQ(PROC[i + 1].VR - p.VR, w.vars.size());
        for (size_t v = 0; v < w.vars.size(); ++v) expect_var(VRB[p.VR + v], w.vars[v]);
    }
}

// The globals of the newest loading, in order.
inline void expect_globals(const std::vector<VarWant>& want) {
    ASSERT_EQ(VRBGBL - VRBGBLPREV, static_cast<int32_t>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) expect_var(VRB[VRBGBLPREV + 1 + k], want[k]);
}

// Every line of the newest loading saved the code byte of the file at its address, never a
// breakpoint byte written before.
inline void expect_saved_bytes(const LoadedFile& file) {
    for (int32_t l = LINENBPREV + 1; l <= LINENB; ++l) {
        const uint32_t in_file = file_offset_of(file.bytes, RLINE[l].AD - file.base);
        ASSERT_NE(in_file, 0u) << "line entry " << l << " outside the file's sections";
        ASSERT_LT(in_file, file.bytes.size()) << "line entry " << l;
        EXPECT_EQ(RLINE[l].SV, file.bytes[in_file]) << "line entry " << l;
        EXPECT_NE(RLINE[l].SV, 0xCC);
    }
}

// The first type of that name among the loaded ones, 0 (and a failure) when there is none.
inline int32_t type_named(const char* name) {
    for (int32_t t = TYPE_FIRSTUSER; t <= UDTMAX; ++t)
        if (UDT[t].NM == name) return t;
    ADD_FAILURE() << "no type " << name;
    return 0;
}

struct FieldWant {
    const char* nm;
    int32_t typ;  // TYPE_BITFIELD or a UDT index
    uint32_t ofs, ofb, lg;
};

// The components of record type `t`, bit positions checked for bit fields.
inline void expect_fields(int32_t t, const std::vector<FieldWant>& want) {
    ASSERT_EQ(UDT[t].UB - UDT[t].LB + 1, static_cast<int32_t>(want.size())) << UDT[t].NM;
    for (size_t k = 0; k < want.size(); ++k) {
        const TCUDT& c = CUDT[UDT[t].LB + static_cast<int32_t>(k)];
        SCOPED_TRACE(want[k].nm);
        EXPECT_EQ(c.NM, want[k].nm);
        EXPECT_EQ(c.TYP, want[k].typ);
        EXPECT_EQ(c.OFS, want[k].ofs);
        if (c.TYP == TYPE_BITFIELD) {
            EXPECT_EQ(c.OFB, want[k].ofb);
            EXPECT_EQ(c.LG, want[k].lg);
        }
    }
}

}  // namespace sextant::test
