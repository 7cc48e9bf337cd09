// Break on value: setting the condition from a variable or a memory cell, applying it, and its test
// at each line of a run with the question asked when it holds. Window thread (setting) and debug
// thread (test), under the engine's lock.
#include "inspect/brkv_values.h"

#include <cstring>

#include "core/messages.h"
#include "core/view.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "engine/memory_cache.h"
#include "inspect/running_vars.h"
#include "inspect/value_format.h"
#include "inspect/value_ranges.h"
#include "inspect/var_select.h"

namespace sextant {

const char* const BRKV_NOLABEL = "Break on var";
std::string BRKVLABEL = BRKV_NOLABEL;

namespace {

constexpr size_t LINETEXTMAX = 300;
constexpr size_t LABELTEXTMAX = 150;
constexpr size_t STOPLABELMAX = 99;
constexpr uint8_t KIND_STATIC = 3;

void Label(const std::string& text) {
    BRKVLABEL = text;
    VIEW().brkv_label(text);
}

// The text up to and including its first "<", then the value's current type-and-value text.
std::string WithValue(const std::string& text, const TBRKV& c) {
    const size_t lt = text.find('<');
    const std::string head = lt == std::string::npos ? text : text.substr(0, lt + 1);
    return head + VAR_SH2(c.TYP, c.ADR, 0, "");
}

// The frame base of the instance whose running variables hold row `iv`; BRKV_NOOWNER for a static.
int32_t OwnerOf(int32_t iv) {
    const int32_t top = VAR_PARENT_ROW(iv);
    if (top >= 1 && VRR[top].VR > 0 && VRB[VRR[top].VR].MEM == KIND_STATIC) return BRKV_NOOWNER;
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (iv >= PROCR[k].VR && iv < PROCR[k + 1].VR) return static_cast<int32_t>(PROCR[k].SK);
    return BRKV_NOOWNER;
}

// A dynamic array's descriptor when the selection is an element of one, else 0.
uint32_t DescriptorOf(int32_t iv) {
    if (iv < 1 || iv > VRRNB) return 0;
    const TVRR& r = VRR[iv];
    const int32_t arr = r.VR > 0 ? VRB[r.VR].ARR : CUDT[-r.VR].ARR;
    return arr == -1 ? r.INI : 0;
}

// The array of the condition moved or shrank: false when the condition went with it.
bool FollowArray(TBRKV& c) {
    if (c.ARR == 0) return true;
    FBARRAY d;
    if (!FBARRAY_READ(c.DSC, d)) return true;  // unreadable for now: tested where it was
    if (d.DATA != c.ARR) {
        c.ADR += d.DATA - c.ARR;
        c.ARR = d.DATA;
    }
    const uint32_t width = BRKV_ISTEXT(c.TYP) ? 1 : BRKV_WIDTH(c.TYP);
    if (d.PTR == 0 || c.ADR < d.PTR || c.ADR - d.PTR + width > d.SIZE) {
        BRKV_CLEAR();
        return false;
    }
    return true;
}

std::string CurrentText(const TBRKV& c) {
    uint32_t address = c.ADR;
    if (c.TYP == 13) MEMCACHE_READ(c.ADR, &address, 4);  // the String's characters
    char bytes[BRKV_TEXTMAX] = {};
    const size_t got = MEMCACHE_READ_PREFIX(address, bytes, sizeof bytes);
    return std::string(bytes, strnlen(bytes, got));
}

bool Holds(const TBRKV& c) {
    if (BRKV_ISTEXT(c.TYP)) return BRKV_HOLDS_TEXT(c, CurrentText(c));
    const uint32_t width = BRKV_WIDTH(c.TYP);
    if (width == 0 || c.TYP == 7) return false;
    uint8_t bytes[8] = {};
    MEMCACHE_READ(c.ADR, bytes, width);
    return BRKV_HOLDS(c, bytes);
}

// The stop: the reason, and the question whether the condition is kept.
void Stopped() {
    STOPCODE = BRKV.IVR != 0 ? 4 : 5;
    const std::string cur = VAR_SH2(BRKV.TYP, BRKV.ADR, 0, "");
    const size_t gt = cur.find('>');
    const std::string v = (gt == std::string::npos ? cur : cur.substr(gt + 1)).substr(0, BRKV_TEXTMAX);
    const bool remove = UI_QUESTION("Break on var",
                                    "Current value" + v + "\r" + "NB : Not yet updated in Proc/Var panel" +
                                        "\r" + "\r" + "Remove break condition ?",
                                    SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL);
    if (remove) {
        BRKV_CLEAR();
        return;
    }
    const std::string& label = BRKVLABEL;
    const size_t head = label.find('>');
    const size_t stop = label.find(" Stop if");
    const std::string text = (head == std::string::npos ? label : label.substr(0, head + 1)) + v +
                             (stop == std::string::npos ? "" : label.substr(stop));
    Label(text.substr(0, STOPLABELMAX));
}

class Values final : public BrkvLink {
public:
    bool test() override {
        if (!BRKV_ACTIVE() || !FollowArray(BRKV)) return false;
        if (!Holds(BRKV)) return false;
        Stopped();
        return true;
    }
    void owner_gone(uint32_t sk) override {
        if (BRKV_ACTIVE() && BRKV.PSK != BRKV_NOOWNER && static_cast<uint32_t>(BRKV.PSK) == sk) BRKV_CLEAR();
    }
};

}  // namespace

void BRKV_CLEAR() {
    BRKV.ADR = 0;
    Label(BRKV_NOLABEL);
}

bool BRKV_FROM_VARIABLE(const std::string& line) {
    const int32_t typ = VARFIND.PT != 0 ? 1 : VARFIND.TY;
    if (typ > 10 && typ != 13 && typ != 14) {
        UI_MESSAGE("Break on var selection error",
                   "Only [unsigned] Byte, Short, integer, longint or z/f/string");
        return false;
    }
    BRKV2 = TBRKV{};
    BRKV2.TYP = typ;
    BRKV2.ADR = VARFIND.AD;
    BRKV2.IVR = VARFIND.IV > 0 ? VARFIND.IV : 0;
    if (const uint32_t descriptor = DescriptorOf(BRKV2.IVR)) {
        BRKV2.DSC = descriptor;
        MEMCACHE_READ(descriptor + FBARRAY::OFS_DATA, &BRKV2.ARR, 4);
    }
    BRKV2.PSK = BRKV2.IVR != 0 ? OwnerOf(BRKV2.IVR) : BRKV_NOOWNER;
    BRKV2.TXT = WithValue(line.substr(0, LINETEXTMAX), BRKV2);
    return true;
}

void BRKV_FROM_MEMORY(uint32_t address, int32_t lvtyp) {
    BRKV2 = TBRKV{};
    BRKV2.TYP = lvtyp;
    BRKV2.ADR = address;
    BRKV2.TXT = "MEMORY [" + std::to_string(address) + "]<" + VAR_SH2(lvtyp, address, 0, "");
}

void BRKV_FROM_ACTIVE() {
    BRKV2 = BRKV;
    BRKV2.TXT = WithValue(BRKVLABEL.substr(0, LABELTEXTMAX), BRKV2);
}

std::string BRKV_BOXLABEL() { return BRKV2.TXT + "   Stop if"; }

std::string BRKV_BOXVALUE() {
    if (BRKV2.VST.empty()) {
        const size_t eq = BRKV2.TXT.find('=');
        if (eq != std::string::npos) BRKV2.VST = BRKV2.TXT.substr(eq + 1, BRKV_TEXTMAX);
    }
    return BRKV2.VST;
}

bool BRKV_BOXORDERED() { return !BRKV_ISTEXT(BRKV2.TYP); }

std::string BRKV_REFUSAL(const std::string& text) {
    if (BRKV_ISTEXT(BRKV2.TYP)) return "";
    return VALUE_REFUSAL(text.substr(0, BRKV_TEXTMAX), BRKV2.TYP);
}

void BRKV_APPLY(int8_t tst, const std::string& text) {
    BRKV2.TST = tst;
    BRKV2.TTB = BRKV_BIT(tst);
    BRKV2.TXT += std::string(" Stop if it becomes ") + BRKV_OPTEXT(tst);
    const std::string typed = text.substr(0, BRKV_TEXTMAX);
    if (BRKV_ISTEXT(BRKV2.TYP)) {
        BRKV2.VST = typed;
    } else {
        BRKV2.VAL = BRKV_VALUE(BRKV2.TYP, typed);
        BRKV2.VST = BRKV_VALTEXT(BRKV2.TYP, BRKV2.VAL);
    }
    BRKV = BRKV2;
    Label(BRKV.TXT + BRKV.VST);
}

BrkvLink& BRKV_VALUES_LINK() {
    static Values values;
    return values;
}

}  // namespace sextant
