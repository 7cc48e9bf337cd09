// The saved texts of the watches ("OWNER/NAME,TYPE/.../TAD/PNT", one per watch, in WTCHEXE[0][...])
// and their restore by name into slots that wait for their procedure or library. Debug thread at
// the end of a debuggee and at the main image's loading; window thread when Sextant closes.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "engine/start_recent.h"
#include "inspect/watches.h"

namespace sextant {

namespace {

// Turns the watches into texts and back, so that they last from one run to the next. WATCH_SAV
// packs the texts at the front of WTCHEXE[0]; WATCH_CHECK reads them up to the first empty one and
// passes each to restore_one, which splits off owner and first name and chooses the library or the
// procedure way. Names are looked up again in the current tables, and a procedure's watch that no
// longer fits is dropped with a message. Restored slots are WTCH_WAITING and have no address until
// PROC_WATCH attaches them.
const char* const APPLYING = "Applying watched variables";

std::string type_name(int32_t t) {
    return t >= 0 && t < static_cast<int32_t>(UDT.size()) ? UDT[t].NM : std::string();
}

std::string saved_text(const TWTCH& w) {
    std::string text;
    if (w.IDX != 0) {
        text = PROC[w.IDX].NM + "/";
    } else {
        const size_t slash = w.LBL.find('/');
        // The owner is taken from the label with its slash and any leading blanks, since a
        // library's watch has no procedure to name it.
        text = slash == std::string::npos ? w.LBL : w.LBL.substr(0, slash + 1);
    }
    const bool restored = w.PSK == WTCH_WAITING;
    for (int32_t n = 1; n <= w.VNB && n <= WTCHPATHMAX; ++n) {
        // The text runs from the variable down to the watched item. A slot set from the tree holds
        // the path the other way: with VNB 2, X at 1 and P at 2, j goes 2, 1 and gives
        // "P,POINT/X,Integer/".
        const int32_t j = restored ? n : w.VNB + 1 - n;
        text += w.VNM[j] + "," + w.VTY[j] + "/";
    }
    return text + std::to_string(w.TAD) + "/" + std::to_string(w.PNT);
}

bool savable(const TWTCH& w) {
    if (w.PSK == WTCH_FREE || w.PSK == WTCH_MEMORY || w.VAR != 0) return false;
    return !(w.IDX == 0 && w.VNB > 1);  // a field of a library's global record
}

// Splits the next "/"-ended field off `rest`; false when there is no "/".
bool take_field(std::string& rest, std::string& field) {
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    field = rest.substr(0, slash);
    rest.erase(0, slash + 1);
    return true;
}

// A "NAME,TYPE" field.
bool split_name(const std::string& field, std::string& name, std::string& type) {
    const size_t comma = field.find(',');
    if (comma == std::string::npos) return false;
    name = field.substr(0, comma);
    type = field.substr(comma + 1);
    return true;
}

int32_t proc_named(const std::string& name) {
    for (int32_t p = 1; p <= PROCNB && p < static_cast<int32_t>(PROC.size()); ++p)
        if (PROC[p].NM == name) return p;
    return 0;
}

bool matches(const std::string& nm, int32_t typ, int32_t arr, const std::string& name,
             const std::string& type) {
    // Types are compared by name, because an index in UDT may differ after the program is rebuilt.
    // An array never matches, just as savable leaves arrays out.
    return nm == name && type_name(typ) == type && arr == ARR_NONE;
}

// The variable `name` of type `type` among the globals (for main) and then the procedure's own.
int32_t find_variable(int32_t p, const std::string& name, const std::string& type) {
    if (PROC[p].NM == "main") {
        for (int32_t v = 1; v <= VRBGBL && v < static_cast<int32_t>(VRB.size()); ++v)
            if (matches(VRB[v].NM, VRB[v].TYP, VRB[v].ARR, name, type)) return v;
    }
    const int32_t first = static_cast<int32_t>(PROC[p].VR);
    // A procedure's variables end where those of the next entry begin, so PROC[PROCNB + 1].VR must
    // close the last one. VRBLOC + 1 serves only when the table has no next entry.
    const int32_t end = p + 1 <= PROCNB + 1 && p + 1 < static_cast<int32_t>(PROC.size())
                            ? static_cast<int32_t>(PROC[p + 1].VR)
                            : VRBLOC + 1;
    for (int32_t v = first; v < end && v < static_cast<int32_t>(VRB.size()); ++v) {
        if (v < 1) continue;
        if (matches(VRB[v].NM, VRB[v].TYP, VRB[v].ARR, name, type)) return v;
    }
    return 0;
}

int32_t find_component(int32_t t, const std::string& name, const std::string& type) {
    if (t < 0 || t >= static_cast<int32_t>(UDT.size())) return 0;
    // A type without fields, with LB 0, skips the loop and gives 0.
    for (int32_t c = UDT[t].LB; c >= 1 && c <= UDT[t].UB && c < static_cast<int32_t>(CUDT.size()); ++c)
        if (matches(CUDT[c].NM, CUDT[c].TYP, CUDT[c].ARR, name, type)) return c;
    return 0;
}

// The numbers are read back as single digits; -1 marks any other character.
int32_t digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

void occupy(int32_t slot, TWTCH w) {
    // The tree item must exist before WATCH_SH runs, which writes the line through TVL. The menu
    // is left to WATCH_CHECK, which updates it once after all texts.
    w.TVL = VIEW().tree_add(Tree::WCH, 0, TREE_LAST, w.LBL);
    WTCH[slot] = std::move(w);
    ++WTCHCPT;
    WATCH_SH(slot);
}

void restore_library(int32_t slot, const std::string& owner, const std::string& name, const std::string& type,
                     const std::string& text) {
    TWTCH w;
    // Only predefined types are searched, and TYP stays 0 when none has this name. Nothing is
    // checked against the library here; PROC_WATCH looks the name up when it loads.
    for (int32_t t = 1; t <= TYPE_LASTPREDEF && t < static_cast<int32_t>(UDT.size()); ++t) {
        if (UDT[t].NM == type) {
            w.TYP = t;
            break;
        }
    }
    w.PSK = WTCH_WAITING;
    w.VNB = 1;
    w.IDX = 0;
    // The text ends with the pointer level, so its last character is enough. It can't be empty, as
    // restore_one has already split two fields off it.
    w.PNT = std::max(digit(text.back()), 0);
    w.VNM[1] = name;
    w.VTY[1] = type;
    w.LBL = owner + "/" + name + " <" + std::string(static_cast<size_t>(w.PNT), '*') + " " + type +
            ">=Dll not loaded";
    occupy(slot, std::move(w));
}

void restore_procedure(int32_t slot, int32_t p, std::string name, std::string type, std::string rest,
                       const std::string& text) {
    TWTCH w;
    const int32_t v = find_variable(p, name, type);
    if (v == 0) {
        UI_MESSAGE(APPLYING, "<" + name + "> removed, canceled");
        return;
    }
    int32_t t = VRB[v].TYP, pt = VRB[v].PT;
    w.VNB = 1;
    w.VNM[1] = name;
    w.VTY[1] = type;
    std::string field, next_rest = rest;
    // The loop goes down one field per turn while the type is a user's own. For "X,Integer/0/0" it
    // takes X and leaves "0/0". If the watch is on the record itself, the next field is the number
    // "0" without a comma: split_name fails, and `rest` still holds both numbers because only
    // next_rest was cut.
    while (t > TYPE_LASTPREDEF && take_field(next_rest, field) && split_name(field, name, type)) {
        const int32_t c = find_component(t, name, type);
        if (c == 0) {
            UI_MESSAGE(APPLYING, "udt <" + name + "> removed, canceled");
            return;
        }
        if (w.VNB == WTCHPATHMAX) break;
        ++w.VNB;
        w.VNM[w.VNB] = name;
        w.VTY[w.VNB] = type;
        t = CUDT[c].TYP;
        pt = CUDT[c].PT;
        rest = next_rest;
    }
    // What remains should be "TAD/PNT": "2/1" gives tad 2 and level 1. A missing part gives -1.
    const int32_t tad = rest.empty() ? -1 : digit(rest[0]);
    const size_t slash = rest.find('/');
    const int32_t level =
        slash == std::string::npos || slash + 1 >= rest.size() ? -1 : digit(rest[slash + 1]);
    // The saved pointer level must equal the one now declared; a variable that has become a
    // pointer, or stopped being one, is refused.
    if (level != pt || tad < 0) {
        // The last two characters, the slash and the pointer digit, are cut from the message.
        UI_MESSAGE(APPLYING, text.substr(0, text.size() >= 2 ? text.size() - 2 : 0) +
                                 " not a pointer or pointer, canceled");
        return;
    }
    // The slash and the "<" are needed later: line_text takes the name from between them when the
    // watch is attached.
    w.LBL = "  " + PROC[p].NM + "/" + w.VNM[w.VNB] + " <" + std::string(static_cast<size_t>(pt), '*') + " " +
            type_name(t) + ">=LOCAL NON-EXISTENT";
    w.TYP = t;
    w.PSK = WTCH_WAITING;
    w.IDX = p;
    w.PNT = pt;
    w.TAD = tad <= 5 ? tad : 0;
    occupy(slot, std::move(w));
}

void restore_one(int32_t slot, const std::string& text) {
    std::string rest = text, owner, first, name, type;
    // A text without an owner or a "NAME,TYPE" field is skipped without a message.
    if (!take_field(rest, owner) || !take_field(rest, first) || !split_name(first, name, type)) return;
    if (owner.find(".dll") != std::string::npos) {
        restore_library(slot, owner, name, type, text);
        return;
    }
    const int32_t p = proc_named(owner);
    if (p == 0) {
        UI_MESSAGE("Watched variables", "Proc <" + owner + "> for <" + name + "> removed, canceled");
        return;
    }
    restore_procedure(slot, p, name, type, rest, text);
}

}  // namespace

void WATCH_SAV() {
    std::vector<std::string> texts;
    for (const TWTCH& w : WTCH) {
        if (!savable(w)) continue;
        std::string text = saved_text(w);
        // This text has neither an owner nor a path, so there would be nothing to look up.
        if (text != "/0/0") texts.push_back(std::move(text));
    }
    auto& row = WTCHEXE[0];
    // Unused entries are cleared, so that texts of an earlier save don't follow the new ones.
    for (size_t j = 0; j < row.size(); ++j) row[j] = j < texts.size() ? texts[j] : std::string();
}

void WATCH_CHECK() {
    const auto& row = WTCHEXE[0];
    for (int32_t i = 0; i < WTCHMAX && i < static_cast<int32_t>(row.size()); ++i) {
        if (row[i].empty()) break;
        // Text i belongs to slot i, so a slot already restored is not filled twice.
        if (WTCH[i].PSK != WTCH_FREE) continue;  // a second loading before any instance runs
        restore_one(i, row[i]);
    }
    if (WTCHCPT != 0) VIEW().menu_enable();
}

// Watches kept by a restart belonged to the instances of the run that ended: they wait for their
// procedures (and libraries) to run again.
void WATCH_RESTORE() {
    if (PROCRNB != 0) return;
    if (FLAGWTCH != 0) {
        for (int32_t i = 0; i < WTCHMAX; ++i) {
            TWTCH& w = WTCH[i];
            // A frame or base from 0x80000000 up is negative as int32_t, hence the second test.
            // Free, memory, gone, waiting and always (-1 to -4 and 0) meet neither condition and
            // stay as they are.
            if (w.PSK > 0 || (w.PSK < WTCH_WAITING)) w.PSK = WTCH_GONE;
        }
        WATCH_SH(WTCHALL);
    } else if (!WTCHEXE[0][0].empty()) {
        WATCH_CHECK();
    }
    FLAGWTCH = 0;
}

}  // namespace sextant
