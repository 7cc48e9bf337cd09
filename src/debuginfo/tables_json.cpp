// JSON and plain-text writing of the debug-information tables. Reads the tables only; every
// range is clamped to the table's capacity, so counters left wrong by a loader cannot make it
// read outside a table.
#include "debuginfo/tables_json.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "debuginfo/tables.h"

namespace sextant {

namespace {

// The index range lo..hi of a table of `size` entries, cut to what exists.
struct Range {
    // Both ends are inclusive, and hi below lo means an empty range, for which the loops below do
    // not run.
    int32_t lo, hi;
};

// Raises lo to 0 and lowers hi to the last index. With PROC holding 20001 entries, a PROCNB of
// 25000 gives 1..20000, and a PROCNB of 0 gives the empty range 1..0.
Range Clamp(int32_t lo, int32_t hi, size_t size) {
    int32_t last = static_cast<int32_t>(size) - 1;
    return Range{std::max(lo, 0), std::min(hi, last)};
}

// Builds one JSON object: fields are appended in call order.
class Object {
public:
    // The braces come from the constructor and destructor, so the object is meant to be used as a
    // temporary: the closing brace is appended when the full statement ends. A named instance
    // would hold it back until its scope closes.
    explicit Object(std::string& out) : out_(out) { out_ += '{'; }
    ~Object() { out_ += '}'; }
    // Taking 64 bits keeps uint32_t addresses positive; the buffer has room for the longest
    // int64_t with its sign.
    Object& num(const char* key, int64_t value) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%" PRId64, value);
        return raw(key, buf);
    }
    Object& str(const char* key, const std::string& value) { return raw(key, JSON_STRING(value)); }
    // Neither key nor value is escaped here. Keys must be plain literals and the value must
    // already be valid JSON, as str ensures through JSON_STRING and ArrayJson by building its own
    // brackets.
    Object& raw(const char* key, const std::string& value) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
        out_ += value;
        return *this;
    }

private:
    std::string& out_;
    bool first_ = true;
};

// Writes "name":[ item(i) for i in range ], separated by commas.
template <typename Item>
void Array(std::string& out, const char* name, Range range, Item item, bool last = false) {
    // The callback returns false to leave an entry out. `last` drops the comma after the closing
    // bracket, which the final member of the enclosing object needs.
    out += '"';
    out += name;
    out += "\":[";
    bool first = true;
    for (int32_t i = range.lo; i <= range.hi; ++i) {
        // Taken before the comma is added, so cutting back to it removes the separator together
        // with whatever a rejected item wrote.
        size_t before = out.size();
        if (!first) out += ',';
        if (!item(out, i)) {
            out.resize(before);
            continue;
        }
        // Cleared only after an entry has been kept; otherwise skipping the first entry would
        // leave a leading comma in the array.
        first = false;
    }
    out += ']';
    if (!last) out += ',';
}

// Has no entry to reject, but returns bool because Array expects that of its callbacks.
bool ProcJson(std::string& out, int32_t i) {
    const TPROC& p = PROC[i];
    Object(out)
        .num("i", i)
        .str("NM", p.NM)
        .num("DB", p.DB)
        .num("FN", p.FN)
        .num("ED", p.ED)
        .num("SR", p.SR)
        .num("NU", p.NU)
        .num("VR", p.VR)
        .num("RV", p.RV)
        .num("PT", p.PT)
        .num("ST", p.ST);
    return true;
}

bool LineJson(std::string& out, int32_t i) {
    const TLINE& l = RLINE[i];
    Object(out).num("i", i).num("AD", l.AD).num("NU", l.NU).num("SV", l.SV).num("PX", l.PX).num("SX", l.SX);
    return true;
}

// Absolute addresses (shared, static, common) are unsigned; frame offsets are signed.
int64_t VarAddress(const TVRB& v) {
    // The same 32 bits read differently by kind: 0x80001000 is written as 2147487744 for a shared
    // variable and as -2147479552 for a local. Casting through uint32_t first prevents sign
    // extension.
    bool absolute = v.MEM == MEM_SHARED || v.MEM == MEM_STATIC || v.MEM == MEM_COMMON;
    return absolute ? static_cast<int64_t>(static_cast<uint32_t>(v.ADR)) : v.ADR;
}

bool VarJson(std::string& out, int32_t i) {
    const TVRB& v = VRB[i];
    Object(out)
        .num("i", i)
        .str("NM", v.NM)
        .num("TYP", v.TYP)
        .num("ADR", VarAddress(v))
        .num("MEM", v.MEM)
        .num("ARR", v.ARR)
        .num("PT", v.PT);
    return true;
}

bool TypeJson(std::string& out, int32_t i) {
    const TUDT& t = UDT[i];
    // Slots without a name are left out. The "i" field still carries the real UDT index, so
    // references from TYP keep matching even though array positions do not.
    if (t.NM.empty()) return false;
    Object(out).num("i", i).str("NM", t.NM).num("LB", t.LB).num("UB", t.UB).num("LG", t.LG).num("EN", t.EN);
    return true;
}

// For enumeration items the TYP field holds the item's value, since VAL is an alias of the same
// member.
bool FieldJson(std::string& out, int32_t i) {
    const TCUDT& c = CUDT[i];
    Object(out)
        .num("i", i)
        .str("NM", c.NM)
        .num("TYP", c.TYP)
        .num("OFS", c.OFS)
        .num("OFB", c.OFB)
        .num("LG", c.LG)
        .num("ARR", c.ARR)
        .num("PT", c.PT);
    return true;
}

// DM is a stored count while NLU has six places, so the bounds loops stop at six whatever DM says.
uint32_t Dimensions(const TARR& a) { return std::min<uint32_t>(a.DM, static_cast<uint32_t>(a.NLU.size())); }

bool ArrayJson(std::string& out, int32_t i) {
    const TARR& a = ARR[i];
    // Two dimensions 0 to 9 and 1 to 5 become [[0,9],[1,5]], and a DM of 0 gives [].
    std::string bounds = "[";
    for (uint32_t d = 0; d < Dimensions(a); ++d) {
        if (d) bounds += ',';
        bounds += '[' + std::to_string(a.NLU[d].LB) + ',' + std::to_string(a.NLU[d].UB) + ']';
    }
    bounds += ']';
    // DM is written as stored, not cut, so it can exceed the number of bound pairs beside it.
    Object(out).num("i", i).num("DM", a.DM).raw("NLU", bounds);
    return true;
}

bool SourceJson(std::string& out, int32_t i) {
    Object(out).num("i", i).str("path", SOURCE[i]).num("SRCCOMP", SRCCOMP[i]);
    return true;
}

// The populated ranges of the tables.
Range ProcRange() { return Clamp(1, PROCNB, PROC.size()); }
Range LineRange() { return Clamp(1, LINENB, RLINE.size()); }
// The table size alone would let a large VRBGBL run on into the locals, so the counter is first
// capped at 3000.
Range GlobalRange() { return Clamp(1, std::min(VRBGBL, VGBLMAX), VRB.size()); }
// With no locals VRBLOC is 3000, which gives 3001..3000, an empty range.
Range LocalRange() { return Clamp(VLOCFIRST, VRBLOC, VRB.size()); }
// Starts at the reserved slot 17, leaving out the predefined types 0..16. The cap at 79999 keeps
// index 80000, the bit-field mark, from being listed as a type.
Range TypeRange() { return Clamp(TYPE_LASTPREDEF, std::min(UDTMAX, TYPEMAX - 1), UDT.size()); }
Range FieldRange() { return Clamp(1, CUDTNB, CUDT.size()); }
Range ArrRange() { return Clamp(1, ARRNB, ARR.size()); }
// Counts from 0, so a SOURCENB of -1 means no sources. The smaller of the two sizes is used
// because SourceJson reads both tables with the same index.
Range SourceRange() { return Clamp(0, SOURCENB, std::min(SOURCE.size(), SRCCOMP.size())); }

}  // namespace

std::string JSON_STRING(const std::string& text) {
    std::string out = "\"";
    // The loop variable must be unsigned: as a signed char, a byte from 0x80 up would be negative,
    // fall under the 0x20 test and be formatted with sign-extended digits.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

// The whole document is built in memory and handed to the stream in one write. Members written by
// hand must supply their own brackets and trailing comma, which Array otherwise does.
void TABLES_JSON(std::ostream& out) {
    std::string json = "{";
    Array(json, "procs", ProcRange(), ProcJson);
    json += "\"lines\":[";
    // Lines are the bulk of the output: written without the per-field helper's overhead.
    Range lines = LineRange();
    for (int32_t i = lines.lo; i <= lines.hi; ++i) {
        // Comparing with the range start is enough here because LineJson never skips an entry.
        if (i != lines.lo) json += ',';
        LineJson(json, i);
    }
    json += "],\"vars\":[";
    // Shared by both ranges, so a comma separates the last global from the first local, and none
    // is left over when either range is empty.
    bool first = true;
    for (Range r : {GlobalRange(), LocalRange()}) {
        for (int32_t i = r.lo; i <= r.hi; ++i) {
            if (!first) json += ',';
            first = false;
            VarJson(json, i);
        }
    }
    json += "],";
    Array(json, "types", TypeRange(), TypeJson);
    Array(json, "fields", FieldRange(), FieldJson);
    Array(json, "arrays", ArrRange(), ArrayJson);
    // The final member, hence `true`: a comma before the closing brace would be invalid JSON.
    Array(json, "sources", SourceRange(), SourceJson, true);
    json += "}\n";
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
}

namespace {

std::string Hex(uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", value);
    return buf;
}

void Heading(std::ostream& out, const char* title, Range r) {
    // An empty range can have hi well below lo, so the count is held at 0 instead of going
    // negative.
    out << title << " (" << std::max(0, r.hi - r.lo + 1) << ")\n";
}

void ProcsText(std::ostream& out) {
    Range r = ProcRange();
    Heading(out, "Procedures", r);
    for (int32_t i = r.lo; i <= r.hi; ++i) {
        const TPROC& p = PROC[i];
        out << "  " << i << " " << p.NM << "  start " << Hex(p.DB) << " body end " << Hex(p.FN) << " end "
            << Hex(p.ED) << "  source " << p.SR << " line " << p.NU << "  first var " << p.VR
            << "  result type " << p.RV << " pointer " << p.PT << "  state " << int(p.ST) << "\n";
    }
}

void LinesText(std::ostream& out) {
    Range r = LineRange();
    Heading(out, "Lines", r);
    for (int32_t i = r.lo; i <= r.hi; ++i) {
        const TLINE& l = RLINE[i];
        // Hex pads to eight digits, so the saved byte 0x55 gives 00000055 and substr(6) keeps the
        // 55.
        out << "  " << i << " " << Hex(l.AD) << " line " << l.NU << " saved " << Hex(l.SV).substr(6)
            << " proc " << l.PX << " source " << l.SX << "\n";
    }
}

void VarsText(std::ostream& out) {
    Range g = GlobalRange(), l = LocalRange();
    out << "Variables (" << std::max(0, g.hi - g.lo + 1) << " globals, " << std::max(0, l.hi - l.lo + 1)
        << " locals)\n";
    for (Range r : {g, l}) {
        for (int32_t i = r.lo; i <= r.hi; ++i) {
            const TVRB& v = VRB[i];
            // MEM is a uint8_t, which a stream would print as a character, so it is converted to
            // int.
            out << "  " << i << " " << v.NM << "  type " << v.TYP << " address " << VarAddress(v) << " kind "
                << int(v.MEM) << " array " << v.ARR << " pointer " << v.PT << "\n";
        }
    }
}

void TypesText(std::ostream& out) {
    Range r = TypeRange();
    // No count is given, unlike the other headings, because the range includes unnamed slots that
    // the loop skips.
    out << "Types\n";
    for (int32_t i = r.lo; i <= r.hi; ++i) {
        const TUDT& t = UDT[i];
        if (t.NM.empty()) continue;
        out << "  " << i << " " << t.NM << "  components " << t.LB << ".." << t.UB << " size " << t.LG
            << " enum " << t.EN << "\n";
    }
}

void FieldsText(std::ostream& out) {
    Range r = FieldRange();
    Heading(out, "Components", r);
    for (int32_t i = r.lo; i <= r.hi; ++i) {
        const TCUDT& c = CUDT[i];
        out << "  " << i << " " << c.NM << "  type/value " << c.TYP << " offset " << c.OFS << " bit " << c.OFB
            << " bits " << c.LG << " array " << c.ARR << " pointer " << c.PT << "\n";
    }
}

void ArraysText(std::ostream& out) {
    Range r = ArrRange();
    Heading(out, "Arrays", r);
    for (int32_t i = r.lo; i <= r.hi; ++i) {
        const TARR& a = ARR[i];
        out << "  " << i << " dimensions " << a.DM;
        // Prints at most six bounds, though the count before them is the stored DM.
        for (uint32_t d = 0; d < Dimensions(a); ++d)
            out << " (" << a.NLU[d].LB << " to " << a.NLU[d].UB << ")";
        out << "\n";
    }
}

void SourcesText(std::ostream& out) {
    Range r = SourceRange();
    Heading(out, "Sources", r);
    for (int32_t i = r.lo; i <= r.hi; ++i)
        out << "  " << i << " " << SOURCE[i] << "  kind " << SRCCOMP[i] << "\n";
}

}  // namespace

// Sections follow the member order of TABLES_JSON and use the same range functions, so a changed
// range affects both outputs.
void TABLES_TEXT(std::ostream& out) {
    ProcsText(out);
    LinesText(out);
    VarsText(out);
    TypesText(out);
    FieldsText(out);
    ArraysText(out);
    SourcesText(out);
}

}  // namespace sextant
