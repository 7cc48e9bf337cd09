// The index boxes: modeless dialogs with one up-down per dimension, the buttons that step through
// the elements and, for arrays of predefined types, a list of the values from the chosen element
// on; and the array-tracking commands. Window thread; each command of a box takes the engine's
// lock, the boxes being windows of their own outside the main window's commands.
#include "inspect/index_box_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/messages.h"
#include "engine/engine_lock.h"
#include "inspect/array_tracking.h"
#include "inspect/index_box.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "ui/window_handles_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

// Runs the index dialogs, keeping each box's control handles in a table parallel to INDEXBOX.
// INDEX_OPEN climbs to the array before the dialog exists, Create claims the slot during
// WM_INITDIALOG, and WM_CLOSE gives it back. In between, the up-downs hold the indexes being
// chosen: a step or a click reads them with Positions, changes the copy and writes it back with
// SetPositions. Update then stores them in the variable's record and refills the list, while Apply
// stores them, calls VAR_SH and closes the box. The array can vanish while its box stays open, so
// Alive guards the use of its record.
struct Controls {
    std::array<HWND, INDEXDIMMAX> updown{};
    HWND apply = nullptr, minus = nullptr, plus = nullptr, list = nullptr, width = nullptr;
    // Column 0 holds the row's index and is not counted; the value columns are 1 to this number.
    // It stays 0 for a box without a list.
    int32_t columns = 0;  // value columns of the list
};
std::array<Controls, INDEXBOXMAX + 1> controls;

HWND BoxOf(int32_t k) { return reinterpret_cast<HWND>(INDEXBOX[k].HINDEXBX); }

// Gives -1 for a window that has not yet claimed a slot or has already released it, and the
// message handlers then leave the data alone.
int32_t SlotOf(HWND box) {
    for (int32_t k = 0; k <= INDEXBOXMAX; ++k)
        if (INDEXBOX[k].HINDEXBX != 0 && BoxOf(k) == box) return k;
    return -1;
}

// INDEXVAR turns 0 when the array's record goes. Test this before indexing VRR with it.
bool Alive(int32_t k) { return INDEXBOX[k].INDEXVAR >= 1 && INDEXBOX[k].INDEXVAR <= VRRNB; }

// Starts from the stored indexes so that entries beyond NBDIM keep their values, then overwrites
// the dimensions that have an up-down. The 32-bit message is needed because UDM_GETPOS carries
// only 16 bits.
VAR_INDEXES Positions(int32_t k) {
    VAR_INDEXES ix = Alive(k) ? VRR[INDEXBOX[k].INDEXVAR].IX : VAR_INDEXES{};
    for (int32_t d = 0; d < INDEXBOX[k].NBDIM; ++d)
        ix[d] = static_cast<int32_t>(SendMessageA(controls[k].updown[d], UDM_GETPOS32, 0, 0));
    return ix;
}

void SetPositions(int32_t k, const VAR_INDEXES& ix) {
    for (int32_t d = 0; d < INDEXBOX[k].NBDIM; ++d)
        SendMessageA(controls[k].updown[d], UDM_SETPOS32, 0, static_cast<LPARAM>(ix[d]));
}

// A width of 0 leaves LVCF_WIDTH out of the mask, so changing a title keeps the width the user has
// set. The list view copies the text, so a temporary string will do.
void Column(HWND list, int index, const std::string& text, int width, bool insert) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | (width > 0 ? LVCF_WIDTH : 0);
    column.pszText = const_cast<char*>(text.c_str());
    column.cx = width;
    SendMessageA(list, insert ? LVM_INSERTCOLUMNA : LVM_SETCOLUMNA, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

void Fill(int32_t k, const TINDEXLIST& rows) {
    HWND list = controls[k].list;
    if (!list) return;
    // Painting is off while the rows are replaced, to avoid flicker and slow refills; the
    // InvalidateRect at the end shows the result.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (int32_t c = 1; c <= controls[k].columns; ++c) {
        const size_t h = static_cast<size_t>(c - 1);
        // The columns are fixed at opening, but the list may start near the upper bound and have
        // fewer headers. Titles left over are blanked: ten columns with three headers leave seven
        // empty.
        Column(list, c, h < rows.HEADERS.size() ? rows.HEADERS[h] : std::string(), 0, false);
    }
    int row = 0;
    for (const std::vector<std::string>& cells : rows.ROWS) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(cells[0].c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // INDEX_UPDATE can return up to 99 cells a row, more than the columns made here, so the
        // surplus is dropped.
        for (size_t c = 1; c < cells.size() && static_cast<int32_t>(c) <= controls[k].columns; ++c) {
            item.iSubItem = static_cast<int>(c);
            item.pszText = const_cast<char*>(cells[c].c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
        ++row;
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// "Update": the indexes from the up-downs, the list from the element they select.
void Update(int32_t k) {
    if (!Alive(k)) return;
    VRR[INDEXBOX[k].INDEXVAR].IX = Positions(k);
    // The indexes are stored first because INDEX_LIST is given the record's own copy. A box
    // without a list just stores them.
    if (controls[k].list) Fill(k, INDEX_LIST(k, VRR[INDEXBOX[k].INDEXVAR].IX));
}

void Apply(HWND box, int32_t k) {
    if (Alive(k)) {
        VRR[INDEXBOX[k].INDEXVAR].IX = Positions(k);
        VAR_SH();
    }
    // The box closes even when its array has gone. The close handler runs before SendMessageA
    // returns and frees slot k, so callers must not use the slot afterwards.
    SendMessageA(box, WM_CLOSE, 0, 0);
}

void Step(int32_t k, int32_t d, int32_t step) {
    VAR_INDEXES ix = Positions(k);
    // When a bound stops the move, nothing is written back and the list is not read again.
    if (!INDEX_STEP(INDEXBOX[k], ix, d, step)) return;
    SetPositions(k, ix);
    Update(k);
}

void Clicked(int32_t k, const NMITEMACTIVATE& click) {
    const TINDEXBOX& b = INDEXBOX[k];
    HWND list = controls[k].list;
    // A click outside the rows arrives with item -1.
    if (click.iItem < 0 || click.iItem >= SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) return;
    VAR_INDEXES ix = Positions(k);
    const int32_t r = INDEX_ROWDIM(b);
    ix[r] = static_cast<int32_t>(std::min<int64_t>(int64_t{ix[r]} + click.iItem, b.VUBOUND[r]));
    // Sub-item 1 is the column of the current index, so only sub-items from 2 on move the column,
    // by one less than their number. From positions {3,5}, a click on item 4, sub-item 3 gives
    // {7,7}. The bounds cap both sums, which also covers blank columns past the last index.
    if (b.NBDIM >= 2 && click.iSubItem >= 2) {
        const int32_t c = INDEX_COLDIM(b);
        ix[c] = static_cast<int32_t>(std::min<int64_t>(int64_t{ix[c]} + click.iSubItem - 1, b.VUBOUND[c]));
    }
    SetPositions(k, ix);
    Update(k);
}

// Besides building the controls, this sets SIZELINE, which later refills through INDEX_LIST depend
// on. `first` must be the address INDEX_START returned for the record's current indexes.
void ListPart(HWND box, int32_t k, uint32_t first) {
    TINDEXBOX& b = INDEXBOX[k];
    Controls& c = controls[k];
    c.list = UI_LISTVIEW(box, ID_INDEX_LIST, 3, 190, 910, 300);
    SendMessageA(c.list, LVM_SETTEXTCOLOR, 0, RGB(0, 128, 128));
    UI_BUTTON("Update", box, ID_INDEX_UPDATE, 920, 190, 80, 20);
    UI_CHECKBOX("Autoupdate", box, ID_INDEX_AUTO, 920, 170, 80, 20);
    Column(c.list, 0, "Index(es)", 70, true);
    const std::pair<const char*, int> rows[] = {{"Row+", ID_INDEX_ROWP},
                                                {"Row-", ID_INDEX_ROWL},
                                                {"Page+", ID_INDEX_PAGEP},
                                                {"Page-", ID_INDEX_PAGEL}};
    for (int n = 0; n < 4; ++n) UI_BUTTON(rows[n].first, box, rows[n].second, 920, 220 + 25 * n, 80, 20);
    const VAR_INDEXES& ix = VRR[b.INDEXVAR].IX;
    if (b.NBDIM <= 1) {
        Column(c.list, 1, "Value", 495, true);
        c.columns = 1;
        b.SIZELINE = static_cast<uint32_t>(b.SIZE);
        Fill(k, INDEX_UPDATE(ix[0], b.VUBOUND[0], -1, -1, first, b.TYP, b.SIZELINE));
        return;
    }
    const int32_t last = INDEX_COLDIM(b), r = INDEX_ROWDIM(b);
    // The column count is raised before the insertion because column 0 is taken. INDEXCOLUMNS
    // stops the loop for wide arrays, and the 64-bit counter lets it end at the largest upper
    // bound.
    for (int64_t i = b.VLBOUND[last]; i <= b.VUBOUND[last] && c.columns < INDEXCOLUMNS; ++i)
        Column(c.list, ++c.columns, "Idx " + std::to_string(i), 60, true);
    // A list row advances by one full run of the last dimension, however many columns are shown.
    // Bounds 1..4 with 8-byte elements give 32 bytes. The span is computed in 64 bits because the
    // difference of two 32-bit bounds may not fit in 32.
    b.SIZELINE = static_cast<uint32_t>((int64_t{b.VUBOUND[last]} - b.VLBOUND[last] + 1) * b.SIZE);
    Fill(k, INDEX_UPDATE(ix[r], b.VUBOUND[r], ix[last], b.VUBOUND[last], first, b.TYP, b.SIZELINE));
    const std::pair<const char*, int> cols[] = {{"Column+", ID_INDEX_COLP},
                                                {"Column-", ID_INDEX_COLL},
                                                {"Block+  >", ID_INDEX_BLOCKP},
                                                {"<  Block-", ID_INDEX_BLOCKL}};
    for (int n = 0; n < 4; ++n) UI_BUTTON(cols[n].first, box, cols[n].second, 920, 320 + 25 * n, 80, 20);
    // Sets the width of the value columns, from 50 to 300 pixels, starting at the 60 they are
    // created with. Its moves are handled under WM_VSCROLL.
    c.width = UI_UPDOWN(box, 920, 420, 80, 25, 50, 300, 60);
}

// The list part is placed in pixels, beyond the width of 500 dialog units at common scales: the
// box grows to show it whole, with its buttons on the right.
void FitList(HWND box) {
    // The right-hand buttons end at 920 + 80 = 1000 and the list at 190 + 300 = 490; both limits
    // add 5 pixels of margin.
    constexpr int RIGHT = 1005, BOTTOM = 495;
    RECT client{};
    GetClientRect(box, &client);
    if (client.right >= RIGHT && client.bottom >= BOTTOM) return;
    RECT wanted{0, 0, std::max<LONG>(client.right, RIGHT), std::max<LONG>(client.bottom, BOTTOM)};
    // The wanted size is a client area, while SetWindowPos takes the whole window, so the frame
    // and caption are added first.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrA(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(box, GWL_EXSTYLE)));
    SetWindowPos(box, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Create(HWND box, int32_t k) {
    TINDEXBOX& b = INDEXBOX[k];
    Controls& c = controls[k];
    c = Controls();
    // The slot is claimed here and not in INDEX_OPEN, so a failed climb leaves it free. It comes
    // before the controls are made, so that SlotOf already knows the box if they send it messages.
    b.HINDEXBX = reinterpret_cast<OSHANDLE>(box);
    const UI_SCALE s = UI_DLGSCALE(box);
    const VAR_INDEXES& ix = VRR[b.INDEXVAR].IX;
    for (int32_t d = 0; d < b.NBDIM; ++d) {
        const int y = 20 + 15 * d;
        UI_LABEL(std::to_string(b.VLBOUND[d]), box, 0, s.X(2), s.Y(y), s.X(50), s.Y(12));
        UI_LABEL(std::to_string(b.VUBOUND[d]), box, 0, s.X(60), s.Y(y), s.X(50), s.Y(12));
        c.updown[d] = UI_UPDOWN(box, s.X(120), s.Y(y), s.X(75), s.Y(12), b.VLBOUND[d], b.VUBOUND[d], ix[d]);
    }
    UI_LABEL(b.TEXT, box, ID_INDEX_LABEL, s.X(2), s.Y(5), s.X(345), s.Y(10));
    c.apply = UI_BUTTON("Apply", box, ID_INDEX_BUTTONS, s.X(200), s.Y(20), s.X(36), s.Y(10));
    c.minus = UI_BUTTON("--", box, ID_INDEX_BUTTONS, s.X(245), s.Y(20), s.X(20), s.Y(10));
    c.plus = UI_BUTTON("+", box, ID_INDEX_BUTTONS, s.X(265), s.Y(20), s.X(20), s.Y(10));
    // This has to precede the type test, because it replaces the array's type with that of the
    // chosen field. For types outside 1..16 the box has no list and offers just the index
    // controls.
    const uint32_t first = INDEX_START(k);
    if (b.TYP >= 1 && b.TYP <= 16) {
        ListPart(box, k, first);
        FitList(box);
    }
}

void Command(HWND box, int32_t k, int id, int code, HWND from) {
    const TINDEXBOX& b = INDEXBOX[k];
    // Once the array has gone, its commands are ignored and the last list stays on view; the
    // Autoupdate box can still be changed.
    if (!Alive(k) && id != ID_INDEX_AUTO) return;
    switch (id) {
        case ID_INDEX_BUTTONS: {
            // The three buttons share one identifier and are told apart by their handles. "--" and
            // "+" move to the neighbouring element and then go through Apply like the first
            // button, so they close the box too.
            if (from == controls[k].minus || from == controls[k].plus) {
                VAR_INDEXES ix = Positions(k);
                INDEX_NEXT(b, ix, from == controls[k].plus ? 1 : -1);
                SetPositions(k, ix);
            }
            Apply(box, k);
            break;
        }
        case ID_INDEX_UPDATE:
            Update(k);
            break;
        case ID_INDEX_AUTO:
            if (code == BN_CLICKED)
                INDEXBOX[k].AUTOUPD = SendMessageA(from, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
            break;
        case ID_INDEX_ROWP:
        case ID_INDEX_ROWL:
            Step(k, INDEX_ROWDIM(b), id == ID_INDEX_ROWP ? 1 : -1);
            break;
        case ID_INDEX_PAGEP:
        case ID_INDEX_PAGEL:
            // A page equals the 100 rows of a full list: after rows 0 to 99, "Page+" starts at
            // 100. Near the end INDEX_STEP pulls it back to the upper bound.
            Step(k, INDEX_ROWDIM(b), id == ID_INDEX_PAGEP ? 100 : -100);
            break;
        case ID_INDEX_COLP:
        case ID_INDEX_COLL:
            Step(k, INDEX_COLDIM(b), id == ID_INDEX_COLP ? 1 : -1);
            break;
        case ID_INDEX_BLOCKP:
        case ID_INDEX_BLOCKL:
            Step(k, INDEX_COLDIM(b), id == ID_INDEX_BLOCKP ? 100 : -100);
            break;
    }
}

INT_PTR CALLBACK IndexBox(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // lparam carries the slot number that INDEX_OPEN passed as the dialog's parameter.
            Create(box, static_cast<int32_t>(lparam));
            return TRUE;
        case WM_COMMAND: {
            EngineHold hold;
            const int32_t k = SlotOf(box);
            if (k >= 0) Command(box, k, LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
            return TRUE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            const int32_t k = SlotOf(box);
            // The notification must be known to be NM_CLICK from the list before lparam is read as
            // an NMITEMACTIVATE, since other notifications carry other structures.
            if (k < 0 || header->idFrom != ID_INDEX_LIST || header->code != NM_CLICK) return FALSE;
            EngineHold hold;
            if (Alive(k)) Clicked(k, *reinterpret_cast<const NMITEMACTIVATE*>(lparam));
            return TRUE;
        }
        case WM_VSCROLL: {
            const int32_t k = SlotOf(box);
            // The up-downs of the dimensions send this message as well, so the sender's handle is
            // compared. The null test keeps a box without a width control from matching a message
            // whose lparam is 0.
            if (k < 0 || !controls[k].width || reinterpret_cast<HWND>(lparam) != controls[k].width)
                return FALSE;
            const int width = static_cast<int>(SendMessageA(controls[k].width, UDM_GETPOS32, 0, 0));
            for (int32_t c = 1; c <= controls[k].columns; ++c)
                SendMessageA(controls[k].list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), width);
            return TRUE;
        }
        case WM_CLOSE: {
            const int32_t k = SlotOf(box);
            if (k >= 0) {
                // The slot is released before the window is destroyed, so messages sent during
                // destruction find no slot. A modeless dialog has to end with DestroyWindow, not
                // EndDialog.
                INDEXBOX[k].HINDEXBX = 0;
                INDEXBOX[k].AUTOUPD = 0;
                controls[k] = Controls();
            }
            DestroyWindow(box);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

void INDEX_OPEN() {
    const int32_t k = INDEX_SLOT();
    if (k < 0) {
        UI_MESSAGE("Index selection", "Maximum of dialog boxes (INDEXBOXMAX+1= 10) reached");
        return;
    }
    const int32_t r = VAR_FIND();
    // No dialog is created when nothing usable is selected or the climb fails. The slot then stays
    // free, because only its window handle marks it as taken.
    if (r == 0 || !INDEX_CLIMB(k, r)) return;
    UI_DIALOG(IndexBox, "Index selection", WINDMAIN, 25, 25, 500, 250, 0, 0, k);
}

HWND INDEX_UPDOWN(int32_t k, int32_t d) {
    // Null also for a dimension the array does not have, as its entry was never filled.
    return k >= 0 && k <= INDEXBOXMAX && d >= 0 && d < INDEXDIMMAX ? controls[k].updown[d] : nullptr;
}

HWND INDEX_BUTTON(int32_t k, int which) {
    if (k < 0 || k > INDEXBOXMAX) return nullptr;
    return which == 0 ? controls[k].apply : which == 1 ? controls[k].minus : controls[k].plus;
}

HWND INDEX_LISTVIEW(int32_t k) { return k >= 0 && k <= INDEXBOXMAX ? controls[k].list : nullptr; }

void INDEX_STOP() {
    for (int32_t k = 0; k <= INDEXBOXMAX; ++k)
        if (INDEXBOX[k].HINDEXBX != 0 && INDEXBOX[k].AUTOUPD == 1)
            SendMessageA(BoxOf(k), WM_COMMAND, ID_INDEX_UPDATE, 0);
}

void INDEX_CLOSE_ALL() {
    // A free slot has a null handle and is skipped. The close is sent, not posted, so the slots
    // are free again on return.
    for (int32_t k = 0; k <= INDEXBOXMAX; ++k)
        if (HWND box = BoxOf(k)) SendMessageA(box, WM_CLOSE, 0, 0);
}

void ARRAY_TRACKING(int32_t id) {
    // Five consecutive identifiers count as index commands, besides the array and reset ones;
    // other values return without a message.
    const bool known =
        (id >= CMD_TRACK_INDEX && id < CMD_TRACK_INDEX + 5) || id == CMD_TRACK_ARRAY || id == CMD_TRACK_RESET;
    if (!known) return;
    if (VAR_FIND2(TVIEWVAR) == -1) {
        UI_MESSAGE("Tracking array", "No variable selected        ");
        return;
    }
    ARRAY_TRACKING_SELECTED(id);
}

}  // namespace sextant
