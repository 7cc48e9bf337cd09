// A registry value of the test's Wine prefix put back exactly as it was when the object ends: its
// type and bytes restored, or the value deleted when it did not exist. Test thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sextant::test {

class SavedRegValue {
public:
    SavedRegValue(HKEY root, std::string key, std::string name)
        : root_(root), key_(std::move(key)), name_(std::move(name)) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
        DWORD size = 0;
        if (RegQueryValueExA(k, name_.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
            data_.resize(size);
            existed_ =
                RegQueryValueExA(k, name_.c_str(), nullptr, &type_, data_.data(), &size) == ERROR_SUCCESS;
            data_.resize(size);
        }
        RegCloseKey(k);
    }
    ~SavedRegValue() {
        HKEY k = nullptr;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return;
        if (existed_)
            RegSetValueExA(k, name_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
        else
            RegDeleteValueA(k, name_.c_str());
        RegCloseKey(k);
    }
    SavedRegValue(const SavedRegValue&) = delete;
    SavedRegValue& operator=(const SavedRegValue&) = delete;

    bool existed() const { return existed_; }
    // The value as a text (REG_SZ), "" when it did not exist.
    std::string text() const { return existed_ ? std::string(data_.begin(), data_.end()).c_str() : ""; }

private:
    HKEY root_;
    std::string key_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

// The text of a REG_SZ value; "" when it does not exist.
inline std::string RegText(HKEY root, const std::string& key, const std::string& name) {
    char text[1024] = {};
    DWORD size = sizeof text - 1;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return {};
    return text;
}

inline bool RegSetText(HKEY root, const std::string& key, const std::string& name, const std::string& text) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool done = RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(k);
    return done;
}

}  // namespace sextant::test
