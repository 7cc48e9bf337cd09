// The commands of the source view: the enlarged layouts and the notes box, the current-line label,
// the lines without code, the compile information, line addresses and disassembly. Window thread.
#include "sourceview/disassembly_win32.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes.h"
#include "sourceview/source_panes_win32.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/small_dialogs_win32.h"

namespace sextant {

namespace {

void Enlarge(int32_t id, int32_t) {
    switch (id) {
        case CMD_ENLARGESOURCE:
            DSP_HIDE(DSPTYP_SOURCE);
            break;
        case CMD_ENLARGETREES:
            DSP_HIDE(DSPTYP_TREES);
            break;
        default:
            DSP_HIDE(DSPTYP_MEMORY);
            break;
    }
}

// The notes box comes below the panes in the normal layout; another enlarged layout is left first.
void Notes(int32_t, int32_t) {
    const int32_t layout = DSPTYP;
    if (layout != DSPTYP_NORMAL && layout != DSPTYP_NOTES) DSP_HIDE(layout);
    DSP_HIDE(DSPTYP_NOTES);
}

// A click on the current-line label shows the current line again.
void CurrentLine(int32_t, int32_t) {
    if (CURLIG < 1) return;
    EXRICHEDIT(CURTAB);
    SEL_LINE(CURLIG - 1, 0, STYLE_NONE, RICHEDITCUR, -1);
}

void NoAccess(int32_t, int32_t) { DSP_NOACCESS(); }
void CompileInfo(int32_t, int32_t) { COMPINFO_SH(); }

TDISASMPLACE AsmPlace() {
    return {[] { return RICHEDITCUR.load(); }, SHOWN_SOURCE(), TVIEWCUR.load(), TVIEWVAR};
}
void LineAddress(int32_t, int32_t) { LINE_ADR(AsmPlace()); }
// The list window asks for its text once it exists (kinds 9, 10 and 11).
void AsmCode(int32_t id, int32_t) {
    HELP_DISASSEMBLE = [](HWND field, int mode) { return DISSASSEMBLE(field, mode, AsmPlace()); };
    if (id == CMD_ASMLINE)
        HELP_OPEN(9, "Asm code of line");
    else if (id == CMD_ASMPROCLINE)
        HELP_OPEN(10, "Asm code of proc (from line)");
    else
        HELP_OPEN(11, "Asm code of proc");
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_SOURCE_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_ENLARGESOURCE, Enlarge}, {CMD_ENLARGETREES, Enlarge}, {CMD_ENLARGEMEMORY, Enlarge},
        {CMD_NOTES, Notes},           {ID_CURLINE, CurrentLine},   {CMD_NOACCESS, NoAccess},
        {CMD_COMPINFO, CompileInfo},  {CMD_LINEADR, LineAddress},  {CMD_ASMLINE, AsmCode},
        {CMD_ASMPROCLINE, AsmCode},   {CMD_ASMPROC, AsmCode},
    };
    return table;
}

}  // namespace sextant
