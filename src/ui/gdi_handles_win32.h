// Move-only owners of the Windows handles the window layer creates: GDI objects (fonts,
// bitmaps, brushes) and loaded modules. Any thread; each owner is used by one thread at a time.
#pragma once

#include <windows.h>

#include <utility>

namespace sextant {

// Ties the lifetime of a GDI object or a loaded module to a C++ object that holds one handle or
// null. GdiObject sends moves and destruction through release() and reset(), which ends in
// DeleteObject; ModuleHandle ends in FreeLibrary and gives up its module only by a move or its own
// destruction. get() merely lends the handle, so a borrower must not free it or keep it beyond the
// owner's life.
template <typename H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    H release() { return std::exchange(handle_, nullptr); }
    void reset(H handle = nullptr) {
        // The new handle is stored before the old one is deleted, and passing the handle already
        // held deletes nothing. The old object must not be selected into a device context at this
        // point.
        H old = std::exchange(handle_, handle);
        if (old && old != handle) DeleteObject(old);
    }

private:
    H handle_ = nullptr;
};

using FontHandle = GdiObject<HFONT>;
using BitmapHandle = GdiObject<HBITMAP>;
using BrushHandle = GdiObject<HBRUSH>;

class ModuleHandle {
public:
    ModuleHandle() = default;
    explicit ModuleHandle(HMODULE module) : module_(module) {}
    ~ModuleHandle() {
        if (module_) FreeLibrary(module_);
    }
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    ModuleHandle(ModuleHandle&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
    ModuleHandle& operator=(ModuleHandle&& other) noexcept {
        // Without this test a self-move would free the module and then keep its stale handle.
        if (this != &other) {
            if (module_) FreeLibrary(module_);
            module_ = std::exchange(other.module_, nullptr);
        }
        return *this;
    }

    HMODULE get() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }

private:
    HMODULE module_ = nullptr;
};

}  // namespace sextant
