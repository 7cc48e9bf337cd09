// The just-in-time registry values. Both values change together or not at all: a refused second
// write puts the first one back as it was. Window thread.
#include "engine/jit_registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/messages.h"

namespace sextant {

namespace {

// On 64-bit Windows this is where the 32-bit view of the key is kept. It is tried first, and
// KEY_PLAIN serves when it does not open.
constexpr const char* KEY_WOW = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
constexpr const char* KEY_PLAIN = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
constexpr DWORD DEBUGGER_MAX = 150;  // 149 characters and the terminator

// Owns the open handle and closes it at the end of the scope; get() is null when neither path
// opened, which callers must test. Full access is asked for even to read, so a user without the
// rights reads "".
class Key {
public:
    Key() {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KEY_WOW, 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS &&
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, KEY_PLAIN, 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

// The first query gives only the size, the second the data. The type is kept with the bytes so
// that PutBack can restore a value that was not REG_SZ.
std::optional<RawValue> ReadRaw(HKEY key, const char* name) {
    DWORD size = 0;
    RawValue v;
    if (RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    v.bytes.resize(size);
    if (RegQueryValueExA(key, name, nullptr, &v.type, v.bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    v.bytes.resize(size);
    return v;
}

// No saved value means there was none to restore, so the one just written is deleted.
void PutBack(HKEY key, const char* name, const std::optional<RawValue>& was) {
    if (was)
        RegSetValueExA(key, name, 0, was->type, was->bytes.data(), static_cast<DWORD>(was->bytes.size()));
    else
        RegDeleteValueA(key, name);
}

LONG WriteText(HKEY key, const char* name, const std::string& text) {
    // The size of a REG_SZ value must count its terminator, hence the + 1.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

std::string Text(const char* name, DWORD limit) {
    Key key;
    if (!key.get()) return {};
    char text[DEBUGGER_MAX] = {};
    DWORD size = std::min<DWORD>(limit, sizeof text);
    DWORD type = 0;
    // A value larger than the buffer makes the query fail, so it reads as "" and not as a cut
    // command.
    if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return {};
    // The registry may hold a string without its terminator. A shorter one is ended by the
    // zero-filled buffer, one that fills all 150 bytes by this line.
    text[sizeof text - 1] = 0;
    return text;
}

}  // namespace

std::string JIT_READ() { return Text("Debugger", DEBUGGER_MAX); }

std::string JIT_READ_AUTO() { return Text("Auto", DEBUGGER_MAX); }

bool JIT_WRITE(const std::string& regstr, const std::string& autostart) {
    Key key;
    bool done = key.get() != nullptr;
    if (done) {
        // Saved before the first write, as the old value cannot be read afterwards.
        const std::optional<RawValue> debugger = ReadRaw(key.get(), "Debugger");
        done = WriteText(key.get(), "Debugger", regstr) == ERROR_SUCCESS;
        // "Auto" is written last, so a refusal here leaves it untouched and only "Debugger" has to
        // be put back.
        if (done && WriteText(key.get(), "Auto", autostart) != ERROR_SUCCESS) {
            PutBack(key.get(), "Debugger", debugger);
            done = false;
        }
    }
    if (!done) UI_MESSAGE("JIT debugger", "Failed registring, check the rights");
    return done;
}

}  // namespace sextant
