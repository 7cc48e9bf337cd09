// The break-on-value condition, its comparison rules and the engine's link to its test.
// Window thread (setting) and debug thread (testing), ordered by the engine's lock.
#include "engine/brkv.h"

#include "core/links.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sextant {

// Decides whether a debuggee value satisfies the break-on-value condition. Setting one goes
// through BRKV_VALUE, which turns typed text into a 64-bit pattern, and BRKV_BIT, which turns the
// operator into a mask. At a test, numeric bytes are brought to that same 64-bit form, their
// relation to the reference becomes a set of satisfied operators, and a common bit means the
// condition holds. Strings skip the masks and compare as text. BRKV_TEST hands the work to the
// installed link, which can read the debuggee.
TBRKV BRKV;
TBRKV BRKV2;

namespace {

std::atomic<BrkvLink*> installed{nullptr};

// Bits of the operators satisfied when the current value is above, below or equal to the
// reference.
constexpr int8_t ABOVE = 0x1A, BELOW = 0x15, EQUAL = 0x23;

bool IsSigned(int32_t typ) { return typ == 1 || typ == 2 || typ == 5 || typ == 9; }

// The value of `width` bytes, sign-extended for a signed type, as a 64-bit pattern.
uint64_t Widen(int32_t typ, uint64_t raw, uint32_t width) {
    // A shift by 64 bits would be undefined, so full-width values leave here; callers keep width 0
    // out.
    if (width >= 8) return raw;
    const uint64_t mask = (uint64_t(1) << (8 * width)) - 1;
    raw &= mask;
    // Byte 0xFF becomes -1 for type 2 but stays 255 for type 3.
    if (IsSigned(typ) && (raw >> (8 * width - 1)) != 0) raw |= ~mask;
    return raw;
}

int8_t Relation(int32_t typ, uint64_t current, uint64_t reference) {
    if (current == reference) return EQUAL;
    const bool above =
        IsSigned(typ) ? static_cast<int64_t>(current) > static_cast<int64_t>(reference) : current > reference;
    return above ? ABOVE : BELOW;
}

}  // namespace

bool BRKV_ACTIVE() { return BRKV.ADR != 0; }

int8_t BRKV_BIT(int8_t tst) {
    if (tst < BRKV_EQ || tst > BRKV_LE) return 0;
    // Operator 3 (>) gives 0x20 >> 2 = 0x08, a bit present in ABOVE (0x1A) but not in BELOW or
    // EQUAL.
    return static_cast<int8_t>(0x20 >> (tst - 1));
}

const char* BRKV_OPTEXT(int8_t tst) {
    static const char* const texts[] = {"", "=", "<>", ">", "<", ">=", "<="};
    return tst >= BRKV_EQ && tst <= BRKV_LE ? texts[tst] : "";
}

bool BRKV_ISTEXT(int32_t typ) { return typ == 4 || typ == 13 || typ == 14; }

bool BRKV_ISFLOAT(int32_t typ) { return typ == 11 || typ == 12; }

uint32_t BRKV_WIDTH(int32_t typ) {
    switch (typ) {
        case 2:
        case 3:
        case 16:
            return 1;
        case 5:
        case 6:
            return 2;
        case 1:
        case 8:
        case 11:
            return 4;
        case 9:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
    }
}

uint64_t BRKV_VALUE(int32_t typ, const std::string& text) {
    if (BRKV_ISFLOAT(typ)) {
        double value = std::strtod(text.c_str(), nullptr);
        // A Single in memory holds 0.1 as about 0.100000001; without the same rounding here, "="
        // could not match it.
        if (typ == 11) value = static_cast<float>(value);
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        return bits;
    }
    // From the text itself, not through a double: 64-bit values keep every digit.
    const char* start = text.c_str();
    const uint64_t raw = IsSigned(typ) ? static_cast<uint64_t>(std::strtoll(start, nullptr, 10))
                                       : static_cast<uint64_t>(std::strtoull(start, nullptr, 10));
    const uint32_t width = BRKV_WIDTH(typ);
    // Digits beyond the type's range wrap: 300 for type 3 is kept as 44, 200 for type 2 as -56.
    return width == 0 ? raw : Widen(typ, raw, width);
}

std::string BRKV_VALTEXT(int32_t typ, uint64_t value) {
    if (BRKV_ISFLOAT(typ)) {
        double d = 0;
        std::memcpy(&d, &value, sizeof d);
        char text[40];
        // Seven digits hide the widening of a Single, so 0.1 reads back as 0.1.
        std::snprintf(text, sizeof text, typ == 11 ? "%.7g" : "%.16g", d);
        return text;
    }
    return IsSigned(typ) ? std::to_string(static_cast<int64_t>(value)) : std::to_string(value);
}

bool BRKV_HOLDS(const TBRKV& c, const uint8_t* bytes) {
    const uint32_t width = BRKV_WIDTH(c.TYP);
    if (width == 0) return false;
    uint64_t raw = 0;
    std::memcpy(&raw, bytes, width);  // little-endian, as the debuggee holds it
    if (BRKV_ISFLOAT(c.TYP)) {
        double current = 0, reference = 0;
        if (c.TYP == 11) {
            float f = 0;
            std::memcpy(&f, bytes, 4);
            current = f;
        } else {
            std::memcpy(&current, bytes, 8);
        }
        std::memcpy(&reference, &c.VAL, 8);
        // NaN compares false both ways, so without this line it would fall through to BELOW and
        // satisfy "<" and "<=".
        if (current != current || reference != reference) return c.TST == BRKV_NE;  // NaN
        const int8_t relation = current == reference ? EQUAL : current > reference ? ABOVE : BELOW;
        return (relation & c.TTB) != 0;
    }
    const uint64_t current = Widen(c.TYP, raw, width);
    // The reference is widened again, so both sides have the same form even if VAL came in without
    // its sign extension.
    return (Relation(c.TYP, current, Widen(c.TYP, c.VAL, width)) & c.TTB) != 0;
}

bool BRKV_HOLDS_TEXT(const TBRKV& c, const std::string& current) {
    if (c.TST == BRKV_NE) return current != c.VST;
    if (c.TST == BRKV_EQ) return current == c.VST;
    // Ordering operators never hold for a text.
    return false;
}

void BRKV_LINK_SET(BrkvLink* link) { installed = link; }

BrkvLink* BRKV_LINK() { return installed.load(); }

bool BRKV_TEST() {
    // Checked before the link, so a program without one passes here as long as no condition is
    // set.
    if (!BRKV_ACTIVE()) return false;
    BrkvLink* link = BRKV_LINK();
    if (!link) LINK_MISSING("test of the break on value");
    return link->test();
}

}  // namespace sextant
