// libFuzzer target of the stab string readers. Each input is one loading from a fresh debuggee
// state: every line is one record, its first character saying how it is handed over (symbol of the
// assembler or gcc back end, procedure record, gcc rewrite alone, name cleaning, module end, or a
// counter set near its capacity). After the input every table index must be one consumers may use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debuginfo/gcc_translate.h"
#include "debuginfo/proc_names.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_strings.h"
#include "core/messages.h"
#include "core/view.h"

namespace sextant {
namespace {

// HARD_CLOSING ends the program; here its window closing throws this instead, so that one input
// reaching a documented limit ends that input only.
struct Closing {};

class KeepLastMessage : public MessageSink {
public:
    std::string last;
    int show(const std::string&, const std::string& text, unsigned) override {
        last = text;
        return SX_IDOK;
    }
};

class ClosingThrows : public ViewSink {
public:
    void close_main_window() override { throw Closing{}; }
};

KeepLastMessage messages;
ClosingThrows view;

bool documented_limit(const std::string& text) {
    return text.find("Init locals reached limit=17000") != std::string::npos ||
           text.find("Max array reached limit=1500") != std::string::npos;
}

// The checks and the counter jumps give the fuzzer nothing to learn: left out of the coverage
// instrumentation, their loops over whole tables cost a plain loop.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

NO_COVERAGE void check(bool ok) {
    if (!ok) std::abort();
}

NO_COVERAGE bool link_ok(int32_t arr) { return arr == ARR_DYNAMIC || (arr >= 0 && arr <= ARRNB); }

NO_COVERAGE void var_ok(const TVRB& v) {
    check(v.TYP >= 0 && v.TYP <= TYPESTORABLE && link_ok(v.ARR) && v.PT >= 0 && v.PT <= 255);
}

NO_COVERAGE void check_tables() {
    check(VRBGBL >= 0 && VRBGBL <= VGBLMAX && VRBLOC >= VGBLMAX && VRBLOC <= VRBMAX);
    check(CUDTNB >= 0 && CUDTNB <= CUDTMAX && ARRNB >= 0 && ARRNB <= ARRMAX);
    check(UDTMAX >= 0 && UDTMAX <= TYPESTORABLE);
    // Plain pointers: a library call per entry (operator[] is not inlined here) would cost more
    // than the check.
    const TVRB* vars = VRB.data();
    const TUDT* types = UDT.data();
    const TCUDT* fields = CUDT.data();
    for (int i = 1; i <= VRBGBL; ++i) var_ok(vars[i]);
    for (int i = VLOCFIRST; i <= VRBLOC; ++i) var_ok(vars[i]);
    for (int t = TYPE_FIRSTUSER; t <= UDTMAX; ++t) {
        const TUDT& u = types[t];
        if (u.NM.empty() || u.LB > u.UB) continue;
        check(u.LB >= 1 && u.UB <= CUDTNB);
        if (u.EN != 0) {
            check(u.EN >= 1 && u.EN <= UDTMAX);
            continue;
        }
        for (int c = u.LB; c <= u.UB; ++c) {
            const TCUDT& m = fields[c];
            check(((m.TYP >= 0 && m.TYP <= TYPESTORABLE) || m.TYP == TYPE_BITFIELD) && link_ok(m.ARR));
            if (m.TYP == TYPE_BITFIELD) check(m.OFB < 8 && m.LG >= 1 && m.LG <= 64);
        }
    }
    for (int a = 1; a <= ARRNB; ++a) check(ARR.data()[a].DM <= 6);
    check(types[TYPE_INTEGER].NM == "Integer" && types[TYPE_BOOLEAN].NM == "Boolean" &&
          types[TYPE_UNKNOWN].NM == "Unknown");
}

// Most entries jumped over were never filled: reading them costs less than writing them.
NO_COVERAGE void empty_variables(int32_t first, int32_t last) {
    TVRB* vars = VRB.data();
    for (int32_t i = first; i <= last; ++i) {
        TVRB& v = vars[i];
        if (!v.NM.empty() || v.TYP != 0 || v.ADR != 0 || v.MEM != 0 || v.ARR != 0 || v.PT != 0) v = TVRB{};
    }
}

// A counter brought close to its capacity (never lowered), to reach the limit paths with short inputs.
void near_limit(char which) {
    switch (which) {
        case 'l':  // the entries jumped over are emptied, as a loading would have filled them
            if (VRBLOC >= VRBMAX - 2) break;
            empty_variables(VRBLOC + 1, VRBMAX - 2);
            VRBLOC = VRBMAX - 2;
            // A loading gets this far through many procedures: the entries jumped over are theirs,
            // and the current procedure's locals start after them.
            PROC[PROCNB].VR = uint32_t(VRBLOC + 1);
            if (PROCNB + 1 <= PROCMAX) PROC[PROCNB + 1].VR = uint32_t(VRBLOC + 1);
            break;
        case 'g':
            empty_variables(VRBGBL + 1, VGBLMAX - 1);
            VRBGBL = std::max(VRBGBL, VGBLMAX - 1);
            break;
        case 'a':
            ARRNB = std::max(ARRNB, ARRMAX - 1);
            break;
        case 'c':
            CUDTNB = std::max(CUDTNB, CUDTMAX - 2);
            break;
        case 'u':
            UDTMAX = std::max(UDTMAX, TYPESTORABLE - 20);
            TYPE_MODULE_END();
            break;
        default:
            break;
    }
}

void procedure(std::string text) {
    const std::string name = CUTUP_PROC(text);
    if (name.empty() || PROCNB + 1 >= PROCMAX) return;
    ++PROCNB;
    PROC[PROCNB].NM = name.substr(0, name.find('@'));
    if (GENGCC == 1) TRANSLATE_GCC(text);
    const size_t colon = text.find(':');
    std::string result =
        colon == std::string::npos || colon + 2 > text.size() ? std::string() : text.substr(colon + 2, 99);
    CUTUP_RETVAL(PROCNB, result);
    PROC[PROCNB + 1].VR = PROC[PROCNB].VR;
}

void one_record(char kind, std::string text, uint32_t ad) {
    switch (kind) {
        case 'a':
            GENGCC = 0;
            CUTUP_1(text, ad, int32_t(ad & 0xFFFF0000u));
            break;
        case 'g':
            GENGCC = 1;
            CUTUP_1(text, ad, 0);
            break;
        case 'p':
            procedure(text);
            break;
        case 't':
            TRANSLATE_GCC(text);
            break;
        case 'n': {
            (void)CUTUP_NAMES(text);
            (void)REMOVE_GCC(text);
            STR_REPLACE(text, text.substr(0, text.size() / 2), text.substr(text.size() / 2));
            break;
        }
        case 'm':
            TYPE_MODULE_END();
            break;
        case 'L':
            near_limit(text.empty() ? '\0' : text[0]);
            break;
        default:
            CUTUP_1(text, ad, 0);
    }
}

}  // namespace
}  // namespace sextant

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sextant;
    static const bool ready = [] {
        TABLES_PREDEFINED();
        TABLES_RESET();
        UI_SET_MESSAGE_SINK(&messages);
        VIEW_SET_SINK(&view);
        return true;
    }();
    (void)ready;
    GENGCC = 0;
    VRBPTR = &VRBGBL;
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        size_t start = 0;
        while (start < input.size()) {
            size_t end = input.find('\n', start);
            if (end == std::string::npos) end = input.size();
            if (end > start) {
                const std::string line = input.substr(start, end - start);
                one_record(line[0], line.substr(1), uint32_t(0x404000 + 4 * (start % 64)));
            }
            start = end + 1;
        }
    } catch (const Closing&) {
        // Only the documented fatal limits may end the program.
        if (!documented_limit(messages.last)) std::abort();
    }
    check_tables();
    // Reset at the end: what the input allocated in the indexes is freed within its own run, so
    // that the leak check does not run it twice.
    TABLES_RESET_LOADED();
    PROC[0].VR = 0;  // no loader writes it, only the jump of the locals: no later input may see it
    return 0;
}
