// The pop-up menus of the main window built from the menu layout, their labels and item states.
// Window thread.
#include "ui/menus_win32.h"

#include <array>
#include <utility>

#include "engine/wide_text_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/menus.h"

namespace sextant {

// Builds the pop-up menus from a layout table and keeps their labels and gray states in step with
// the shortcut table and the commands that have an operation. MENU_SET must run first: it creates
// the handles, gives the top-level ones to `owners`, fills in the items and grays those without an
// operation. The other functions then look items up by command id or position in those handles.
// MENU_DESTROY frees the owners and nulls the globals, which are plain copies and own nothing.
HMENU MENUROOT = nullptr, MENUEDIT = nullptr, MENUEDIT2 = nullptr, MENUVAR = nullptr, MENUVAR2 = nullptr,
      MENUVAR3 = nullptr, MENUVAR4 = nullptr, MENUVAR5 = nullptr, MENUWATCH = nullptr, MENUPROC = nullptr,
      MENUTHREAD = nullptr, MENUTOOLS = nullptr;

namespace {

// Owner of a menu that no other menu holds; destroying it destroys its submenus.
class MenuOwner {
public:
    MenuOwner() = default;
    ~MenuOwner() { reset(); }
    MenuOwner(const MenuOwner&) = delete;
    MenuOwner& operator=(const MenuOwner&) = delete;
    MenuOwner(MenuOwner&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
    MenuOwner& operator=(MenuOwner&& other) noexcept {
        if (this != &other) reset(std::exchange(other.menu_, nullptr));
        return *this;
    }
    HMENU get() const { return menu_; }
    // The new handle is stored before the old menu is destroyed, and passing the handle already
    // held destroys nothing.
    void reset(HMENU menu = nullptr) {
        HMENU old = std::exchange(menu_, menu);
        if (old && old != menu) DestroyMenu(old);
    }

private:
    HMENU menu_ = nullptr;
};

// MENUROOT, MENUVAR, MENUWATCH, MENUPROC, MENUTHREAD, MENUTOOLS.
std::array<MenuOwner, 6> owners;

// Returns the address of the variable, so that one switch serves creating, reading and nulling the
// handles. MENUROOT has no MENUID and is handled apart wherever the others are looped over.
HMENU* Global(MENUID menu) {
    switch (menu) {
        case MENUID::MENUEDIT:
            return &MENUEDIT;
        case MENUID::MENUEDIT2:
            return &MENUEDIT2;
        case MENUID::MENUVAR:
            return &MENUVAR;
        case MENUID::MENUVAR2:
            return &MENUVAR2;
        case MENUID::MENUVAR3:
            return &MENUVAR3;
        case MENUID::MENUVAR4:
            return &MENUVAR4;
        case MENUID::MENUVAR5:
            return &MENUVAR5;
        case MENUID::MENUWATCH:
            return &MENUWATCH;
        case MENUID::MENUPROC:
            return &MENUPROC;
        case MENUID::MENUTHREAD:
            return &MENUTHREAD;
        case MENUID::MENUTOOLS:
            return &MENUTOOLS;
    }
    return nullptr;
}

constexpr MENUID ALL_MENUS[] = {MENUID::MENUEDIT, MENUID::MENUEDIT2,  MENUID::MENUVAR,  MENUID::MENUVAR2,
                                MENUID::MENUVAR3, MENUID::MENUVAR4,   MENUID::MENUVAR5, MENUID::MENUWATCH,
                                MENUID::MENUPROC, MENUID::MENUTHREAD, MENUID::MENUTOOLS};

// Whether a command id in this menu or its submenus has an operation.
bool AnyAvailable(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // A header is judged by its submenu's contents, since GetMenuItemID gives -1 for an item
        // that opens a submenu. Separators have id 0, so neither counts as a command.
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (AnyAvailable(sub)) return true;
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != static_cast<UINT>(-1) && DISPATCH_HAS(static_cast<int32_t>(id))) return true;
    }
    return false;
}

// Grays every item of `menu` whose command has no operation, and every header whose submenu
// holds none.
void GrayUnavailable(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            GrayUnavailable(sub);
            // By position, because a header has no command id to find it by. One usable command at
            // any depth keeps the header enabled.
            if (!AnyAvailable(sub)) EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        // Graying also silences the shortcut: SHCUT_KEYDOWN sends a command only when the item's
        // menu state is 0.
        if (id != 0 && id != static_cast<UINT>(-1) && !DISPATCH_HAS(static_cast<int32_t>(id)))
            EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    }
}

}  // namespace

HMENU MENU_HANDLE(MENUID menu) {
    HMENU* global = Global(menu);
    return global ? *global : nullptr;
}

void MENU_OPTION(HMENU menu, int32_t id, const std::string& text, int32_t key) {
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), MENU_LABEL(text, key).c_str());
    SHCUT_ADD(reinterpret_cast<MENUHANDLE>(menu), id, key);
}

void MENU_SET() {
    // A repeated call starts from nothing: the old menus are destroyed, and the shortcut entries
    // are cleared because they hold the handles of those menus.
    MENU_DESTROY();
    SHCUT_CLEAR();
    // All the menus exist before the layout is read, so a SUBMENU item can attach its submenu
    // whatever the order of the layout.
    for (MENUID menu : ALL_MENUS) *Global(menu) = CreatePopupMenu();
    MENUROOT = CreateMenu();
    AppendMenuA(MENUROOT, MF_POPUP, reinterpret_cast<UINT_PTR>(MENUEDIT), "Not seen");
    // Only menus that no other menu holds get an owner. MENUEDIT goes with MENUROOT, and MENUEDIT2
    // and MENUVAR2 to MENUVAR5 go with their parents; owning them as well would destroy them
    // twice.
    owners[0].reset(MENUROOT);
    owners[1].reset(MENUVAR);
    owners[2].reset(MENUWATCH);
    owners[3].reset(MENUPROC);
    owners[4].reset(MENUTHREAD);
    owners[5].reset(MENUTOOLS);

    for (const TMENUITEM& item : MENU_LAYOUT()) {
        HMENU menu = MENU_HANDLE(item.MENU);
        switch (item.KIND) {
            case MENUITEMKIND::OPTION:
                MENU_OPTION(menu, item.ID, item.TEXT, item.KEY);
                break;
            case MENUITEMKIND::PLAIN:
                AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(item.ID), item.TEXT);
                break;
            case MENUITEMKIND::SEPARATOR:
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                break;
            case MENUITEMKIND::SUBMENU:
                AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(MENU_HANDLE(item.SUB)), item.TEXT);
                break;
        }
    }
    // Runs after the layout is complete, as a header can be judged only once its submenu is
    // filled. Submenus are reached by recursion.
    for (HMENU top : {MENUEDIT, MENUVAR, MENUWATCH, MENUPROC, MENUTHREAD, MENUTOOLS}) GrayUnavailable(top);
}

void MENU_DESTROY() {
    for (MenuOwner& owner : owners) owner.reset();
    MENUROOT = nullptr;
    // Submenu handles died with their parents, so they are nulled too; MENU_POPUP and the enabling
    // functions then return at once.
    for (MENUID menu : ALL_MENUS) *Global(menu) = nullptr;
}

bool MENU_CHG(HMENU menu, int32_t id, const std::string& text) {
    // Items such as "Compile and run <source>" name a path.
    std::wstring wide = TEXT_WIDE(text);
    MENUITEMINFOW info{};
    // MIIM_STRING alone changes the text and leaves the item's id, gray state and check mark as
    // they were.
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = wide.data();
    return SetMenuItemInfoW(menu, static_cast<UINT>(id), FALSE, &info) != 0;
}

std::string MENU_GETTXT(HMENU menu, int32_t id) {
    // Room for 99 characters and the terminator; zeroed, so an id that is not in the menu gives an
    // empty text.
    wchar_t text[MENU_TEXTMAX + 1] = {};
    GetMenuStringW(menu, static_cast<UINT>(id), text, MENU_TEXTMAX + 1, MF_BYCOMMAND);
    return MENU_TEXTPART(TEXT_UTF8(text));
}

void MENU_UPDATE(int32_t key, const std::string& text) {
    const int32_t entry = MENU_UPDATE_ENTRY(key, text);
    if (entry < 0) return;
    const TSHCUT& e = SHCUT[static_cast<size_t>(entry)];
    HMENU menu = reinterpret_cast<HMENU>(e.SCMENU);
    // The old key text must go before the new one is added: "Step\tF8" is read back as "Step",
    // then gets the text of the current key.
    const std::string base = text.empty() ? MENU_GETTXT(menu, e.SCIDNT) : text;
    MENU_CHG(menu, e.SCIDNT, base + SHCUT_TXT(e.SCCUR, 1));
}

void MENU_ITEM_ENABLE(HMENU menu, int32_t id, bool enabled) {
    if (!menu) return;
    const bool on = enabled && DISPATCH_HAS(id);
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void MENU_SUB_ENABLE(HMENU menu, int32_t position, bool enabled) {
    if (!menu) return;
    HMENU sub = GetSubMenu(menu, position);
    // A position that holds no submenu gives a null `sub`, which counts as not enabled.
    const bool on = enabled && sub && AnyAvailable(sub);
    EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void MENU_POPUP(HMENU menu, HWND owner) {
    if (!menu) return;
    POINT at{};
    GetCursorPos(&at);
    // Takes screen coordinates, as GetCursorPos gives them, and returns only once the menu is
    // closed. The chosen id reaches `owner` as WM_COMMAND.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    PostMessageA(owner, WM_NULL, 0, 0);
}

}  // namespace sextant
