// Ownership of Windows handles: move-only owners that close once, non-owning references for the
// handles the system owns, and the capture of GetLastError right after a failing call.
// Used from both threads; each object belongs to the thread that holds it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

namespace sextant {

// The outcome of one system call, with the system error number taken at once: any later call
// (even a destructor closing a handle) may overwrite GetLastError.
struct WinResult {
    bool ok = false;
    uint32_t error = 0;  // GetLastError() when !ok
    explicit operator bool() const { return ok; }
};

// WIN_CHECK(SomeCall(...)): the call's result is evaluated first, the error read before
// anything else runs.
inline WinResult WIN_CHECK(BOOL result) {
    if (result) return WinResult{true, 0};
    return WinResult{false, static_cast<uint32_t>(GetLastError())};
}

inline WinResult WIN_FAILURE() { return WinResult{false, static_cast<uint32_t>(GetLastError())}; }

// A handle this program must close. Both null and INVALID_HANDLE_VALUE mean "none", because
// the Windows calls use one or the other as their failure value.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }
    // Gives the handle up without closing it (to a table that closes it later).
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        HANDLE old = std::exchange(handle_, handle);
        if (old != nullptr && old != INVALID_HANDLE_VALUE) CloseHandle(old);
    }

private:
    HANDLE handle_ = nullptr;
};

// A handle the system owns and closes itself (the process and thread handles delivered with
// debug events): usable, never closed here.
class BorrowedHandle {
public:
    BorrowedHandle() = default;
    explicit BorrowedHandle(HANDLE handle) : handle_(handle) {}
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }

private:
    HANDLE handle_ = nullptr;
};

// A mapped view of a file, unmapped once.
class MappedView {
public:
    MappedView() = default;
    explicit MappedView(void* view) : view_(view) {}
    ~MappedView() { reset(); }
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    MappedView(MappedView&& other) noexcept : view_(std::exchange(other.view_, nullptr)) {}
    MappedView& operator=(MappedView&& other) noexcept {
        if (this != &other) {
            reset();
            view_ = std::exchange(other.view_, nullptr);
        }
        return *this;
    }

    void* get() const { return view_; }
    explicit operator bool() const { return view_ != nullptr; }
    void reset() {
        if (view_) UnmapViewOfFile(std::exchange(view_, nullptr));
    }

private:
    void* view_ = nullptr;
};

}  // namespace sextant
