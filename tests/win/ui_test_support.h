// Helpers of the window tests: a message sink that records the boxes and answers them, message
// pumping (for a while or until a condition holds), geometry read back through the window
// interface, and the main window built once per test process with every window creation it made
// recorded, and modifier keys held. Test thread (the window thread).
#pragma once

#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"

namespace sextant::test {

struct RecordedBox {
    std::string caption;
    std::string text;
    unsigned flags = 0;
};

class RecordingSink : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back({caption, text, flags});
        return answer_;
    }
    void answer(int button) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = button;
    }
    std::vector<RecordedBox> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(boxes_, {});
    }

private:
    std::mutex mutex_;
    std::vector<RecordedBox> boxes_;
    int answer_ = SX_IDOK;
};

// Installs a recording sink for the life of the object.
class ScopedBoxes {
public:
    ScopedBoxes() { UI_SET_MESSAGE_SINK(&sink); }
    ~ScopedBoxes() { UI_SET_MESSAGE_SINK(nullptr); }
    RecordingSink sink;
};

inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// How long a window test waits for the debuggee or the window before it gives up.
constexpr DWORD WINDOW_WAIT_MS = 30000;

// Serves the window thread's messages for `ms` milliseconds or until `done()`; true when done.
template <typename F>
bool PumpUntil(F done, DWORD ms = WINDOW_WAIT_MS) {
    const DWORD begin = GetTickCount();
    while (!done()) {
        if (GetTickCount() - begin >= ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

// The window's rectangle in its parent's client coordinates.
inline Box BoxInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline std::string ClassOf(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline bool SameClass(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// One window creation as the system saw it (CBT hook, before the window got its messages).
struct Created {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    std::string cls;
    std::string text;
    int id = 0;
    Box box;
    DWORD style = 0;
    DWORD exstyle = 0;
};

// Builds the main window with UI_WIN on the first call (class registration, every control, layout,
// shown) and returns the creations it made, in order. Message boxes go to MainWindowBoxes().
const std::vector<Created>& MainWindowCreations();
RecordingSink& MainWindowBoxes();
// The titles (icon, text) the program gave its tooltip window, in order: the tooltip control of
// Wine 8 does not give its title back through TTM_GETTITLE, so the window is watched from birth.
const std::vector<std::pair<int, std::string>>& MainWindowTooltipTitles();

// Holds the modifier keys as the thread's keyboard state (which GetKeyState reads) for its life.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) : HeldKeys(std::vector<int>(keys)) {}
    explicit HeldKeys(const std::vector<int>& keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        for (int vk : {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_LMENU, VK_SHIFT, VK_LSHIFT}) state[vk] = 0;
        for (int vk : keys) state[vk] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

}  // namespace sextant::test
