// The enable rules of the run buttons and menu items and the status texts, computed from the
// debugger's state. Called on the window thread (the debug thread's requests are carried there).
#include "ui/toolbar_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "ui/menus.h"

namespace sextant {

namespace {

// Relies on the order of RUNBUTTON: STEP is 0 and FREE is 9, so the group fills indexes 0 to 9 and
// HALT starts at 10. A button added to the group must go before HALT and raise this count.
constexpr int RUNGROUP_COUNT = 10;  // STEP .. FREE

size_t at(RUNBUTTON b) { return static_cast<size_t>(b); }

// The run group to `group`; halt, kill, modify execution and mini as given.
TBUTRULE Rule(BUTSTATE group, BUTSTATE halt, BUTSTATE kill, BUTSTATE exemod, BUTSTATE mini) {
    // Ten group entries and four single ones fill all 14 slots, so no button is left to its
    // default.
    TBUTRULE r;
    for (int i = 0; i < RUNGROUP_COUNT; ++i) r.BUT[static_cast<size_t>(i)] = group;
    r.BUT[at(RUNBUTTON::HALT)] = halt;
    r.BUT[at(RUNBUTTON::KILL)] = kill;
    r.BUT[at(RUNBUTTON::EXEMOD)] = exemod;
    r.BUT[at(RUNBUTTON::MINI)] = mini;
    return r;
}

// Marks the text as one to be written. A rule that does not pass through here leaves part 0 of the
// status bar as it was.
TBUTRULE WithStatus(TBUTRULE r, std::string text) {
    r.SETSTATUS = true;
    r.STATUS = std::move(text);
    return r;
}

// The file-name part of a path, either separator.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes only items placed directly in the menu. Separators, plain items and headers are skipped,
// and entries of a submenu belong to that submenu. Position -1 means the item is found by id.
void AddOptions(std::vector<TMENURULE>& out, MENUID menu, bool enabled) {
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.MENU == menu && item.KIND == MENUITEMKIND::OPTION)
            out.push_back({menu, item.ID, -1, menu, enabled});
    }
}

void AddIds(std::vector<TMENURULE>& out, MENUID menu, std::initializer_list<int32_t> ids, bool enabled) {
    for (int32_t id : ids) out.push_back({menu, id, -1, menu, enabled});
}

}  // namespace

// The arguments of Rule are, in order, the run group, halt, kill, modify execution and mini.
TBUTRULE BUT_RULE(int32_t runtype, int32_t stopcode) {
    constexpr BUTSTATE E = BUTSTATE::ENABLED, D = BUTSTATE::DISABLED, K = BUTSTATE::KEPT;
    switch (runtype) {
        // The only mode that sets STOPPED and uses the stop reason.
        case RTSTEP: {
            TBUTRULE r = WithStatus(Rule(E, E, E, E, E), "Waiting " + STOP_TEXT(stopcode));
            r.STOPPED = true;
            return r;
        }
        // Halt and kill are kept, not enabled: they stay as the previous rule left them, which
        // after a stop means enabled.
        case RTRUN:
            return WithStatus(Rule(D, K, K, D, K), "Running");
        case RTFRUN:
            return WithStatus(Rule(D, K, K, D, K), "FAST Running");
        case RTFREE:
            return WithStatus(Rule(D, K, K, D, K), "Released");
        // Unlike the running modes, automatic stepping also disables kill.
        case RTAUTO:
            return WithStatus(Rule(D, K, D, D, K), "Auto");
        case RTEND:
            return WithStatus(Rule(D, D, D, D, D), "Terminated");
        // An unknown mode disables all the buttons but sets no status, so the old text stays.
        default:
            return Rule(D, D, D, D, D);
    }
}

std::string FASTTIMER_TEXT(double fasttimer) {
    // Infinity and NaN would otherwise be printed as words.
    if (!std::isfinite(fasttimer)) return "0";
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", fasttimer);
    return text;
}

std::array<std::string, 4> STATUS_STOPPED(uint32_t thread_id, uint32_t procsv, double fasttimer) {
    std::array<std::string, 4> parts;
    parts[0] = "Thread " + std::to_string(thread_id);
    // Index 0 is not a procedure. A negative PROCNB is raised to 0 before the cast, which would
    // otherwise turn it into a huge limit.
    if (procsv >= 1 && procsv <= static_cast<uint32_t>(std::max(PROCNB, 0)) && procsv < PROC.size()) {
        const TPROC& p = PROC[procsv];
        if (p.SR < SOURCE.size()) parts[1] = FileName(SOURCE[p.SR]);
        parts[2] = p.NM;
    }
    // 12.3456789012 is cut to "12.3456789", the point counting as a character.
    parts[3] = FASTTIMER_TEXT(fasttimer).substr(0, 10);
    return parts;
}

// Each call yields the same items in the same order, and only their ENABLED values vary, so
// applying the result both enables and grays. Items without a rule, such as Find text or Goto
// Line, are not touched.
std::vector<TMENURULE> MENU_RULE(const TDEBUGSTATE& s) {
    std::vector<TMENURULE> out;
    using M = MENUID;
    // PRUN is -1 while a debuggee exists, so it is tested against 0, not 1.
    const bool running = s.PRUN != 0;
    AddIds(out, M::MENUEDIT,
           {CMD_CURSOR,
            CMD_STEP,
            CMD_OVER,
            CMD_OUT,
            CMD_TOP,
            CMD_BOTTOM,
            CMD_RUN,
            CMD_FASTRUN,
            CMD_HALT,
            CMD_KILL,
            CMD_AUTO,
            CMD_AUTOMULTI,
            CMD_EXEMOD,
            CMD_BRKSET,
            CMD_BRKCOUNTER,
            CMD_BRKRESETCOUNTER,
            CMD_BRKCHANGECOUNTER,
            CMD_BRKTEMPO,
            CMD_BRKENABLE,
            CMD_SHOWVAR,
            CMD_WATCHCARET},
           running);
    out.push_back({M::MENUEDIT, 0, MENUPOS_ASMDATA, M::MENUEDIT2, running});
    AddIds(out, M::MENUEDIT2, {CMD_LINEADR, CMD_ASMLINE, CMD_ASMPROCLINE, CMD_REGISTERS}, running);
    AddIds(out, M::MENUTOOLS, {CMD_DLLLIST}, running);
    // The entries of these two submenus get no rules of their own; graying the header is what
    // makes them unreachable.
    out.push_back({M::MENUVAR, 0, MENUPOS_SETWATCHED, M::MENUVAR2, running});
    out.push_back({M::MENUVAR, 0, MENUPOS_ARRAYTRACKING, M::MENUVAR5, running});
    // The list and copy commands sit in MENUVAR3 and MENUVAR4 but are named through MENUVAR,
    // relying on the search by id going down into submenus.
    AddIds(out, M::MENUVAR,
           {CMD_INDEXSEL, CMD_VARDUMP, CMD_PTDUMP, CMD_VAREDIT, CMD_SHWEXP, CMD_BRKV, CMD_STRINGSH,
            CMD_CHARSH, CMD_ZSTRINGBYTE, CMD_LISTALL, CMD_LISTSEL, CMD_COPYALL, CMD_COPYSEL, CMD_FINDANY},
           running);
    AddOptions(out, M::MENUTHREAD, running);

    AddOptions(out, M::MENUWATCH, running && s.WTCHCPT != 0);

    // Depends on known procedures, not on a running debuggee. CMD_PROCLOC follows this in MENUPROC
    // and MENUVAR, but follows running in MENUTHREAD.
    const bool procs = s.PROCNB != 0;
    AddOptions(out, M::MENUPROC, procs);
    AddIds(out, M::MENUVAR,
           {CMD_PROCLOC, CMD_LOCCALL, CMD_BACKTRACK, CMD_CHAINING, CMD_ASMPROC, CMD_COLLAPSE, CMD_EXPAND},
           procs);

    AddIds(out, M::MENUEDIT, {CMD_BRKMANAGE}, s.BRKNB != 0);
    return out;
}

}  // namespace sextant
