// Which files sextant-symbols can debug: the kind of a PE image read from its headers, and the
// one-line refusal of anything but a 32-bit Windows program. Main thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

enum class IMAGEKIND : uint8_t {
    NOT_PE,  // no PE headers: not a Windows image at all
    EXE32,   // a 32-bit x86 program
    DLL32,   // a 32-bit x86 library
    EXE64,   // a 64-bit program (PE32+ or a 64-bit machine)
    DLL64,   // a 64-bit library
    OTHER,   // a 32-bit image for another machine
};

// The kind of the image whose first bytes are `head` (the headers lie in the first 4 KB).
IMAGEKIND IMAGE_KIND(const std::string& head);

// Empty when `path` is a 32-bit Windows program; otherwise the one line that says why not.
std::string SYMBOLS_REFUSAL(const std::string& path);

}  // namespace sextant
