// The commands of the source view's small tools: find, bookmarks, notes and focus lines.
// Window thread.
#include "sourceview/marks_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

constexpr int32_t CMD_FIND_TEXT = 504;
constexpr int32_t CMD_TOGGLE_BOOKMARK = 505;
constexpr int32_t CMD_NEXT_BOOKMARK = 506;
constexpr int32_t CMD_PREVIOUS_BOOKMARK = 507;
constexpr int32_t CMD_ADD_NOTES = 508;
constexpr int32_t CMD_FOCUS_LINES = 513;

void Find(int32_t, int32_t) { FIND_BOX_OPEN(); }
void Toggle(int32_t, int32_t) { BMK_TGL(); }
void Walk(int32_t id, int32_t) { BMK_GOTO(id == CMD_NEXT_BOOKMARK ? -1 : 0); }
void Notes(int32_t, int32_t) { NOTES_ADD(); }
void Focus(int32_t, int32_t) { FOCUS_BOX_OPEN(); }

void Pick(int32_t, int32_t code) {
    if (code != CBN_SELCHANGE) return;
    const auto entry = static_cast<int32_t>(SendMessageA(BMKH, CB_GETCURSEL, 0, 0));
    if (entry >= 0) BMK_PICK(entry);
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_MARKS_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_FIND_TEXT, Find},         {CMD_TOGGLE_BOOKMARK, Toggle}, {CMD_NEXT_BOOKMARK, Walk},
        {CMD_PREVIOUS_BOOKMARK, Walk}, {CMD_ADD_NOTES, Notes},        {CMD_FOCUS_LINES, Focus},
        {ID_BOOKMARKS, Pick},
    };
    return table;
}

}  // namespace sextant
