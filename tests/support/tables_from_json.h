// Fills the debug-information tables from the JSON object that the tables writer prints
// (sextant-symbols --json), so that checks written over the tables run on what the tool saw.
// The JSON is one loading: every line and global counts as new (LINENBPREV = VRBGBLPREV = 0).
// Portable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "debuginfo/tables.h"
#include "support/json_reader.h"

namespace sextant::test {

namespace json_tables {

// Reads the fields of one entry in order; the first missing or ill-typed one is kept as the error.
class Entry {
public:
    Entry(const JsonValue& v, std::string& error) : v_(v), error_(error) {}

    int64_t integer(const char* key) {
        const JsonValue* f = v_.find(key);
        if (!f || !f->is_integer()) return fail(key), 0;
        return f->integer();
    }
    std::string text(const char* key) {
        const JsonValue* f = v_.find(key);
        if (!f || f->kind != JsonValue::Kind::string) return fail(key), std::string();
        return f->text;
    }
    const JsonValue* array(const char* key) {
        const JsonValue* f = v_.find(key);
        if (!f || f->kind != JsonValue::Kind::array) return fail(key), nullptr;
        return f;
    }
    // The entry's index "i", when it lies in lo..hi.
    int32_t index(int32_t lo, int32_t hi) {
        const int64_t i = integer("i");
        if (error_.empty() && (i < lo || i > hi)) error_ = "index " + std::to_string(i) + " out of range";
        return error_.empty() ? static_cast<int32_t>(i) : lo;
    }
    bool ok() const { return error_.empty(); }

private:
    void fail(const char* key) {
        if (error_.empty()) error_ = std::string("field ") + key + " missing or of the wrong kind";
    }
    const JsonValue& v_;
    std::string& error_;
};

inline void proc(Entry e) {
    const int32_t i = e.index(1, PROCMAX - 1);
    TPROC& p = PROC[i];
    p.NM = e.text("NM");
    p.DB = static_cast<uint32_t>(e.integer("DB"));
    p.FN = static_cast<uint32_t>(e.integer("FN"));
    p.ED = static_cast<uint32_t>(e.integer("ED"));
    p.SR = static_cast<uint16_t>(e.integer("SR"));
    p.NU = static_cast<int32_t>(e.integer("NU"));
    p.VR = static_cast<uint32_t>(e.integer("VR"));
    p.RV = static_cast<int32_t>(e.integer("RV"));
    p.PT = static_cast<int32_t>(e.integer("PT"));
    p.ST = static_cast<uint8_t>(e.integer("ST"));
    PROCNB = std::max(PROCNB, i);
}

inline void line(Entry e) {
    const int32_t i = e.index(1, LINEMAX);
    TLINE& l = RLINE[i];
    l.AD = static_cast<uint32_t>(e.integer("AD"));
    l.NU = static_cast<int32_t>(e.integer("NU"));
    l.SV = static_cast<uint8_t>(e.integer("SV"));
    l.PX = static_cast<uint16_t>(e.integer("PX"));
    l.SX = static_cast<uint16_t>(e.integer("SX"));
    LINENB = std::max(LINENB, i);
}

// Globals are VRB[1..VGBLMAX], locals the entries above; absolute addresses come unsigned.
inline void var(Entry e) {
    const int32_t i = e.index(1, VRBMAX);
    TVRB& v = VRB[i];
    v.NM = e.text("NM");
    v.TYP = static_cast<int32_t>(e.integer("TYP"));
    v.ADR = static_cast<int32_t>(static_cast<uint32_t>(e.integer("ADR")));
    v.MEM = static_cast<uint8_t>(e.integer("MEM"));
    v.ARR = static_cast<int32_t>(e.integer("ARR"));
    v.PT = static_cast<int32_t>(e.integer("PT"));
    int32_t& counter = i <= VGBLMAX ? VRBGBL : VRBLOC;
    counter = std::max(counter, i);
}

inline void type(Entry e) {
    const int32_t i = e.index(TYPE_LASTPREDEF, TYPEMAX - 1);
    TUDT& t = UDT[i];
    t.NM = e.text("NM");
    t.LB = static_cast<int32_t>(e.integer("LB"));
    t.UB = static_cast<int32_t>(e.integer("UB"));
    t.LG = static_cast<int32_t>(e.integer("LG"));
    t.EN = static_cast<int32_t>(e.integer("EN"));
    UDTMAX = std::max(UDTMAX, i);
}

inline void field(Entry e) {
    const int32_t i = e.index(1, CUDTMAX);
    TCUDT& c = CUDT[i];
    c.NM = e.text("NM");
    c.TYP = static_cast<int32_t>(e.integer("TYP"));
    c.OFS = static_cast<uint32_t>(e.integer("OFS"));
    c.OFB = static_cast<uint32_t>(e.integer("OFB"));
    c.LG = static_cast<uint32_t>(e.integer("LG"));
    c.ARR = static_cast<int32_t>(e.integer("ARR"));
    c.PT = static_cast<int32_t>(e.integer("PT"));
    CUDTNB = std::max(CUDTNB, i);
}

// NLU is [[LB,UB],...], one pair per dimension.
inline void array(Entry e, std::string& error) {
    const int32_t i = e.index(1, ARRMAX);
    TARR& a = ARR[i];
    a.DM = static_cast<uint32_t>(e.integer("DM"));
    const JsonValue* bounds = e.array("NLU");
    if (!e.ok()) return;
    if (bounds->items.size() != a.DM || a.DM > a.NLU.size()) {
        error = "array " + std::to_string(i) + ": bounds of " + std::to_string(bounds->items.size()) +
                " dimensions for DM " + std::to_string(a.DM);
        return;
    }
    for (size_t d = 0; d < bounds->items.size(); ++d) {
        const JsonValue& pair = bounds->items[d];
        if (pair.items.size() != 2 || !pair.items[0].is_integer() || !pair.items[1].is_integer()) {
            error = "array " + std::to_string(i) + ": a bound pair is not two integers";
            return;
        }
        a.NLU[d].LB = static_cast<int32_t>(pair.items[0].integer());
        a.NLU[d].UB = static_cast<int32_t>(pair.items[1].integer());
    }
    ARRNB = std::max(ARRNB, i);
}

inline void source(Entry e) {
    const int32_t i = e.index(0, SRCMAX);
    SOURCE[i] = e.text("path");
    SRCCOMP[i] = static_cast<int32_t>(e.integer("SRCCOMP"));
    SOURCENB = std::max(SOURCENB, i);
}

}  // namespace json_tables

// Resets the tables (the predefined types 1..16 are not in the JSON) and fills them from `json`.
// False, with `error` saying where, when a section or a field is missing or out of range.
inline bool TABLES_FROM_JSON(const JsonValue& json, std::string& error) {
    using namespace json_tables;
    TABLES_PREDEFINED();
    TABLES_RESET();
    LINENBPREV = 0;
    VRBGBLPREV = 0;
    error.clear();
    if (json.kind != JsonValue::Kind::object) return error = "not an object", false;
    for (const std::string& name : TABLE_JSON_SECTIONS()) {
        const JsonValue* section = json.find(name);
        if (!section || section->kind != JsonValue::Kind::array) return error = "no section " + name, false;
        for (const JsonValue& item : section->items) {
            Entry e(item, error);
            if (item.kind != JsonValue::Kind::object)
                error = "an entry is not an object";
            else if (name == "procs")
                proc(e);
            else if (name == "lines")
                line(e);
            else if (name == "vars")
                var(e);
            else if (name == "types")
                type(e);
            else if (name == "fields")
                field(e);
            else if (name == "arrays")
                array(e, error);
            else if (name == "sources")
                source(e);
            if (!error.empty()) return error = name + ": " + error, false;
        }
    }
    // The loader closes the newest procedure's variables with PROC[PROCNB + 1].VR.
    PROC[PROCNB + 1].VR = static_cast<uint32_t>(VRBLOC + 1);
    return true;
}

}  // namespace sextant::test
