// The commands of the source view's small tools: find, bookmarks, notes and focus lines.
// Window thread.
#include "sourceview/marks_win32.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

void Find(int32_t, int32_t) { FIND_BOX_OPEN(); }
void Toggle(int32_t, int32_t) { BMK_TGL(); }
// CMD_BMKNEXT passes -1 and CMD_BMKPREV passes 0.
void Walk(int32_t id, int32_t) { BMK_GOTO(id == CMD_BMKNEXT ? -1 : 0); }
void Search(int32_t id, int32_t) { UI_FIND(id == CMD_FINDDOWN ? 1 : 0, SFIND); }
void Notes(int32_t, int32_t) { NOTES_ADD(); }
void Focus(int32_t, int32_t) { FOCUS_BOX_OPEN(); }

// A combo box also reports focus changes and its list opening or closing under this same id, so
// every code but a changed selection is dropped.
void Pick(int32_t, int32_t code) {
    if (code != CBN_SELCHANGE) return;
    const auto entry = static_cast<int32_t>(SendMessageA(BMKH, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected, while 0 is the first entry and a valid pick.
    if (entry >= 0) BMK_PICK(entry);
}

}  // namespace

// ID_BOOKMARKS is a control, not a menu item: Pick does nothing under the default code 0.
const std::vector<TCOMMAND>& DISPATCH_MARKS_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_FINDTEXT, Find},    {CMD_FINDUP, Search},    {CMD_FINDDOWN, Search},
        {CMD_BMKTOGGLE, Toggle}, {CMD_BMKNEXT, Walk},     {CMD_BMKPREV, Walk},
        {CMD_NOTESADD, Notes},   {CMD_FOCUSLINES, Focus}, {ID_BOOKMARKS, Pick},
    };
    return table;
}

}  // namespace sextant
