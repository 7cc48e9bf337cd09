// Break on value: the condition on one value of the debuggee that a run tests at every line it
// reaches, its working copy edited by the dialog, the comparison rules, and the link through
// which the engine asks the subsystem that reads and shows values to test it.
// The window thread sets the condition (under the engine's lock); the debug thread tests it.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// PSK of a condition that no procedure instance owns: a static, a global or a memory cell.
constexpr int32_t BRKV_NOOWNER = -2;
// At most this many characters of a string are compared, and of the reference value typed.
constexpr size_t BRKV_TEXTMAX = 25;

// Operators, TST 1..6.
constexpr int8_t BRKV_EQ = 1, BRKV_NE = 2, BRKV_GT = 3, BRKV_LT = 4, BRKV_GE = 5, BRKV_LE = 6;

struct TBRKV {
    int32_t TYP = 0;             // type of the value (a pointer is taken as Integer)
    uint32_t ADR = 0;            // address of the value; 0 = no condition set
    uint32_t ARR = 0;            // element of a dynamic array: the array's data address when set
    uint32_t DSC = 0;            // that array's descriptor, read again at each test
    int32_t IVR = 0;             // running variable; 0 for a memory cell
    int32_t PSK = BRKV_NOOWNER;  // frame base of the owning instance
    uint64_t VAL = 0;            // reference value, in the type's width (sign-extended for signed types)
    std::string VST;             // reference value as text (the reference itself for strings)
    int8_t TST = BRKV_EQ;        // operator chosen
    int8_t TTB = 0x20;           // operator as a bit: 0x20 >> (TST - 1)
    std::string TXT;             // label text up to the reference value
};

extern TBRKV BRKV;   // the active condition
extern TBRKV BRKV2;  // the working copy of the dialog

// Whether a break on value is set: then every line of a run must stay armed, since the condition
// is tested on each line reached.
bool BRKV_ACTIVE();

// The bit of operator `tst` (0 for none) and its text ("=", "<>", ">", "<", ">=", "<=").
int8_t BRKV_BIT(int8_t tst);
const char* BRKV_OPTEXT(int8_t tst);
// Zstring, String and fixed-length strings: compared as text, "=" and "<>" only.
bool BRKV_ISTEXT(int32_t typ);
// Single and Double (a memory cell of the dump shown in either): compared as floating values.
bool BRKV_ISFLOAT(int32_t typ);
// Bytes compared for a numeric type: 1, 2, 4 or 8; 0 for the types never compared (Void).
uint32_t BRKV_WIDTH(int32_t typ);
// The reference value of a numeric type from its text: signed or unsigned, of the type's width;
// for Single and Double the bits of the double-precision value (a Single's rounded to Single).
uint64_t BRKV_VALUE(int32_t typ, const std::string& text);
// The reference value written back in decimal.
std::string BRKV_VALTEXT(int32_t typ, uint64_t value);
// Whether the condition holds for the current value: `bytes` holds BRKV_WIDTH(c.TYP) bytes
// read at the value's address (little-endian).
bool BRKV_HOLDS(const TBRKV& c, const uint8_t* bytes);
// The same for a text: the bytes read up to the first zero byte, at most BRKV_TEXTMAX.
bool BRKV_HOLDS_TEXT(const TBRKV& c, const std::string& current);

// What the engine asks of break on value, which reads and shows values from above it: the program's
// top installs the implementation; a program without one (the symbol tool, engine tests) never stops
// on a value.
class BrkvLink {
public:
    virtual ~BrkvLink() = default;
    // The condition tested at a line reached in run mode: true when the debuggee stops there (the
    // user has been asked whether to keep the condition). Called only while BRKV_ACTIVE().
    virtual bool test() = 0;
    // The instance whose frame base is `sk` ends: a condition on one of its variables goes.
    virtual void owner_gone(uint32_t sk) = 0;
};

void BRKV_LINK_SET(BrkvLink* link);
BrkvLink* BRKV_LINK();

// BRKV_TEST as the line dispatch calls it: false when no condition is set or no link installed.
bool BRKV_TEST();

}  // namespace sextant
