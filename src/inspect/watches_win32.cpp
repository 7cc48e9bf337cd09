// The watch commands and the watch dialog on the real windows. Window thread.
#include "inspect/watches_win32.h"

#include <commctrl.h>

#include <string>

#include "core/log_sink.h"
#include "core/messages.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "inspect/watches.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/window_handles_win32.h"

namespace sextant {

HWND HWTCHBX = nullptr;

namespace {

constexpr int TAB_VARIABLES = 0;
constexpr int TAB_WATCHES = 3;
constexpr int ID_FIRSTRADIO = 201;  // radios 201..206 give the representations 1..5 and 0
constexpr int ID_REMOVE = 210;
constexpr int ID_ADD = 211;
constexpr int RADIOS = 6;

const char* const RADIO_TEXTS[RADIOS] = {"Hex FA0B",   "Binary 11010",   "Ascii ARXp",
                                         "Byte 23,78", "Word 2345,6789", "None"};

int RadioMode(int index) { return index == RADIOS - 1 ? 0 : index + 1; }

int CheckedMode(HWND box) {
    for (int i = 0; i < RADIOS; ++i)
        if (IsDlgButtonChecked(box, ID_FIRSTRADIO + i) == BST_CHECKED) return RadioMode(i);
    return 0;
}

std::string TypeName(int32_t t) { return t >= 0 && t < static_cast<int32_t>(UDT.size()) ? UDT[t].NM : ""; }

void BoxControls(HWND box) {
    const UI_SCALE s = UI_DLGSCALE(box);
    UI_LABEL("Current type : " + TypeName(VARFIND.TY) + ", Select type of additional info", box, 200, s.X(4),
             s.Y(4), s.X(232), s.Y(10));
    for (int i = 0; i < RADIOS; ++i) {
        const DWORD group = i == 0 ? WS_GROUP : 0;
        UI_RADIO(RADIO_TEXTS[i], box, ID_FIRSTRADIO + i, s.X(4 + 78 * (i % 3)), s.Y(18 + 12 * (i / 3)),
                 s.X(74), s.Y(10), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | group);
    }
    CheckDlgButton(box, ID_FIRSTRADIO + RADIOS - 1, BST_CHECKED);
    UI_BUTTON("Remove", box, ID_REMOVE, s.X(4), s.Y(46), s.X(50), s.Y(12));
    UI_BUTTON("Add", box, ID_ADD, s.X(94), s.Y(46), s.X(50), s.Y(12));
    UI_BUTTON("Cancel", box, IDCANCEL, s.X(184), s.Y(46), s.X(50), s.Y(12));
}

void BoxCommand(HWND box, int id) {
    if (id == ID_REMOVE) {
        WATCH_DEL(WTCHIDX);
    } else if (id == ID_ADD) {
        const int mode = CheckedMode(box);
        if (mode == 0)
            UI_MESSAGE("Add watched var", "operation aborted, No additionnal type");
        else
            WATCH_ADD(mode, -1);
    } else if (id != IDCANCEL) {
        return;
    }
    HWTCHBX = nullptr;
    EndDialog(box, id);
}

INT_PTR CALLBACK WatchBox(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            HWTCHBX = box;
            BoxControls(box);
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) BoxCommand(box, LOWORD(wparam));
            return TRUE;
        case WM_CLOSE:
            BoxCommand(box, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void WATCH_BOX() {
    if (WTCHIDX < 0 || WTCHIDX >= WTCHMAX) return;
    const std::string& label = WTCH[WTCHIDX].LBL;
    const std::string title =
        "Adding watched : " + (label.empty() ? label : label.substr(0, label.size() - 1)) +
        " already existing";
    UI_MDIALOG(WatchBox, title, WINDMAIN, 100, 60, 240, 62);
    HWTCHBX = nullptr;
}

void WATCH_SET() {
    if (WTCHCPT == WTCHMAX) {
        TREE_TAB_SHOW(TAB_WATCHES, TVIEWWCH);
        UI_MESSAGE("Add watched variable", "No free slot, delete one");
        return;
    }
    const int32_t same = WATCH_SAME();
    if (same >= 0) {
        WTCHIDX = same;
        WATCH_BOX();
        return;
    }
    WATCH_ADD(0, -1);
}

void WATCH_ADDTR() {
    if (VAR_FIND2(TVIEWVAR) == -1) return;
    WTCHNEW = -1;
    WATCH_SET();
    if (WTCHNEW >= 0) WATCH_TRACE(WTCHNEW);
}

void (*WATCH_SETTINGS_OPEN)() = nullptr;

void WATCH_TRACE(int32_t slot) {
    if (slot == WTCHALL) {
        WATCH_TRACE_TOGGLE(WTCHALL);
        return;
    }
    if (slot < 0 || slot >= WTCHMAX || WTCH[slot].PSK == WTCH_FREE) return;
    if (WTCH[slot].OLD.empty()) {
        if (!WATCH_TRACEABLE(slot)) {
            UI_MESSAGE("Tracing Watched var/mem", "Only with pointer or standard type");
            return;
        }
        if (FLAGLOG == 0 && WATCH_SETTINGS_OPEN &&
            UI_QUESTION("Tracing var/mem", "No log output defined\rOpen settings ?"))
            WATCH_SETTINGS_OPEN();
        if (FLAGLOG == 0) {
            UI_MESSAGE("Tracing var/mem", "No log output defined\rSo doing nothing");
            return;
        }
    }
    WATCH_TRACE_TOGGLE(slot);
}

void WATCH_SEL(int32_t slot) {
    if (slot < 0 || slot >= WTCHMAX) return;
    const TWTCH& w = WTCH[slot];
    if (w.PSK == WTCH_FREE || w.PSK == WTCH_GONE || w.PSK == WTCH_WAITING || w.PSK == WTCH_MEMORY) return;
    if (w.IVR < 1 || w.IVR > VRRNB || w.ADR != VRR[w.IVR].AD) {
        UI_MESSAGE("Select watched variable", "Not possible : changed index (different address)");
        return;
    }
    TREE_TAB_SHOW(TAB_VARIABLES, TVIEWVAR);
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[w.IVR].TV));
}

int32_t WATCH_FIND() {
    return WATCH_SLOT_OF(static_cast<TVHANDLE>(SendMessageA(TVIEWWCH, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

}  // namespace sextant
