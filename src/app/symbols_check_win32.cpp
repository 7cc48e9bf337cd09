// The files sextant-symbols refuses, and why (see symbols_check.h). Main thread.
#include <windows.h>

#include <cstring>
#include <fstream>

#include "app/symbols_check.h"
#include "engine/debuggee_win32.h"
#include "engine/wide_text_win32.h"

namespace sextant {

namespace {

// Sorts a file by the headers in its first 4096 bytes, then turns the result into an empty string
// or a one-line reason for refusal. SYMBOLS_REFUSAL looks at the file's attributes, hands the
// bytes from Head to IMAGE_KIND, and asks DEBUGGEE_BINARY_TYPE last. Libraries and 64-bit images
// get their own wording from the headers; the other kinds, NOT_PE included, are left to the
// system's answer.
constexpr uint16_t MACHINE_I386 = 0x14C;
constexpr uint16_t MACHINE_AMD64 = 0x8664;
constexpr uint16_t MACHINE_ARM64 = 0xAA64;
constexpr uint16_t MACHINE_IA64 = 0x200;
constexpr uint16_t MAGIC_PE32 = 0x10B;
constexpr uint16_t MAGIC_PE32PLUS = 0x20B;
constexpr uint16_t CHARACTERISTIC_DLL = 0x2000;

// Reads a little-endian field of at most 4 bytes, the size of v. A field reaching past the end
// gives 0, not an error, so callers check the length first.
uint32_t Read(const std::string& head, size_t at, size_t bytes) {
    uint32_t v = 0;
    if (at + bytes <= head.size()) std::memcpy(&v, head.data() + at, bytes);
    return v;
}

// A short file gives a shorter string and one that can not be opened an empty one, as gcount is
// then 0; IMAGE_KIND answers NOT_PE for it.
std::string Head(const std::string& path) {
    std::ifstream in(PATH_WIDE(path).c_str(), std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

}  // namespace

IMAGEKIND IMAGE_KIND(const std::string& head) {
    if (head.size() < 0x40 || head.compare(0, 2, "MZ") != 0) return IMAGEKIND::NOT_PE;
    // The offset comes from the file and may point anywhere, so it is compared with the size
    // before the subtraction, which would otherwise wrap. With pe = 0x80, at least 128 + 26 = 154
    // bytes are needed.
    const size_t pe = Read(head, 0x3C, 4);
    // The signature, the file header (20 bytes) and the optional header's magic.
    if (pe > head.size() || head.size() - pe < 26 || head.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return IMAGEKIND::NOT_PE;
    const auto machine = static_cast<uint16_t>(Read(head, pe + 4, 2));
    const auto characteristics = static_cast<uint16_t>(Read(head, pe + 22, 2));
    const auto magic = static_cast<uint16_t>(Read(head, pe + 24, 2));
    const bool dll = (characteristics & CHARACTERISTIC_DLL) != 0;
    // Tested before the PE32 magic, so a 64-bit machine counts as 64-bit whatever its magic says.
    if (magic == MAGIC_PE32PLUS || machine == MACHINE_AMD64 || machine == MACHINE_ARM64 ||
        machine == MACHINE_IA64)
        return dll ? IMAGEKIND::DLL64 : IMAGEKIND::EXE64;
    if (magic != MAGIC_PE32) return IMAGEKIND::NOT_PE;
    if (machine != MACHINE_I386) return IMAGEKIND::OTHER;
    return dll ? IMAGEKIND::DLL32 : IMAGEKIND::EXE32;
}

std::string SYMBOLS_REFUSAL(const std::string& path) {
    DWORD attributes = GetFileAttributesW(PATH_WIDE(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "File error: No file or " + path + " doesn't exist";
    const std::string not_exe = "File error: " + path + " is not a 32-bit Windows executable";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return not_exe;
    switch (IMAGE_KIND(Head(path))) {
        case IMAGEKIND::DLL32:
            return "File error: " + path +
                   " is a library (DLL): a library is loaded by a program; give the program that loads it";
        case IMAGEKIND::DLL64:
            return "Sextant 32bit: " + path +
                   " is a 64-bit library (DLL): it can not be debugged, and a library is loaded by a program";
        case IMAGEKIND::EXE64:
            return "Sextant 32bit: " + path + " can not be used for debugging 64bit exe...";
        default:
            break;
    }
    // The system has the last word on what it can start.
    std::optional<uint32_t> type = DEBUGGEE_BINARY_TYPE(path);
    // EXE32, OTHER and NOT_PE arrive here.
    if (type && *type == SX_SCS_64BIT_BINARY)
        return "Sextant 32bit: " + path + " can not be used for debugging 64bit exe...";
    if (!type || *type != SX_SCS_32BIT_BINARY) return not_exe;
    return {};
}

}  // namespace sextant
