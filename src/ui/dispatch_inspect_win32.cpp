// The commands of the show/expand windows, the string windows, the index boxes and array
// tracking, from the variable tree's and the watch tree's menus. Window thread.
#include "inspect/index_box_win32.h"
#include "inspect/shwexp_box_win32.h"
#include "inspect/string_show_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

void ShowExpand(int32_t id, int32_t) { SHWEXP_NEW(id == 628 ? TVIEWWCH : TVIEWVAR); }
void ShowString(int32_t id, int32_t) { STRING_SH(id == 627 ? TVIEWWCH : TVIEWVAR); }
void ShowChar(int32_t, int32_t) { CHAR_SH(TVIEWVAR); }
void ByteZstring(int32_t, int32_t) { ZSTRINGBYTE_EXCHANGE(); }
void SelectIndex(int32_t, int32_t) { INDEX_OPEN(); }
void Tracking(int32_t id, int32_t) { ARRAY_TRACKING(id); }

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_INSPECT_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {535, ShowExpand},  {628, ShowExpand},  {534, ShowString}, {627, ShowString}, {544, ShowChar},
        {538, ByteZstring}, {533, SelectIndex}, {1500, Tracking},  {1501, Tracking},  {1502, Tracking},
        {1503, Tracking},   {1504, Tracking},   {1510, Tracking},  {1511, Tracking},
    };
    return table;
}

}  // namespace sextant
