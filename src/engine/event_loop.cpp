// Exception names and the exception report, debug string text. Debug thread.
#include "engine/event_loop.h"

#include <algorithm>

#include "debuginfo/tables.h"

namespace sextant {

// Builds the texts shown for an exception and for a debug string. EXCEPTION_HEAD works from the
// facts passed in alone, naming the code through EXCEP_LIB, while EXCEPTION_TAIL looks the source
// line up in RLINE, SOURCE and PROC. Those tables are shared, so its caller must hold ENGINE_LOCK.
int32_t FIRSTCHANCE = 0;
int32_t FLAGSECOND = 0;

const char* const ACCVIOLSTR[2] = {"TRYING TO READ", "TRYING TO WRITE"};

namespace {

constexpr uint32_t ACCESS_VIOLATION = 0xC0000005;

struct ExceptionName {
    uint32_t code;
    const char* name;
};

constexpr ExceptionName NAMES[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE_VIOLATION"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC0000017, "EXCEPTION_NO_MEMORY"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLOAT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLOAT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLOAT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLOAT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLOAT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLOAT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLOAT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INTEGER_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INTEGER_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIVILEGED_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
    {0xC000013A, "EXCEPTION_CONTROL_C_EXIT"},
    {0x40010005, "DBG_CONTROL_C"},
    {0x40010004, "DBG_TERMINATE_PROCESS"},
    {0x40010003, "DBG_TERMINATE_THREAD"},
    {0x40010008, "DBG_CONTROL_BREAK"},
};

// The cast comes before the subtraction, so an empty RLINE gives -1 instead of wrapping, and no
// line index passes the check in EXCEPTION_TAIL.
int32_t LastLine() { return std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1); }

}  // namespace

// Puts each lower digit in before the higher ones are known, hence the insert at the front: 0x1F
// gives "F", then "1F". The loop body runs once even for 0, which gives "0"; there is no padding.
std::string HEX_TEXT(uint32_t value) {
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), DIGITS[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::string EXCEP_LIB(uint32_t code) {
    for (const ExceptionName& n : NAMES)
        if (n.code == code) return n.name;
    // The decimal form is signed: 0xC0000001 shows as -1073741823 / C0000001.
    return "Unknown Exception code (D/H)= " + std::to_string(static_cast<int32_t>(code)) + " / " +
           HEX_TEXT(code);
}

std::string EXCEPTION_HEAD(const EXCEPTION_FACTS& f) {
    std::string text = EXCEP_LIB(f.code) + "\r\n";
    if (f.code == ACCESS_VIOLATION) {
        // Other access kinds (8: execution) have no text of their own.
        const char* kind = f.nparams >= 1 && f.access < 2 ? ACCVIOLSTR[f.access] : "";
        // The address line is added even when the access kind has no text.
        text += std::string(kind) + " AT ADR (dec/hex) : " + std::to_string(f.accessed) + " / " +
                HEX_TEXT(f.accessed) + "\r\n";
    }
    if (f.verbose)
        text += "\r\nThread ID " + std::to_string(f.tid) + " adr : " + std::to_string(f.address) + " / " +
                HEX_TEXT(f.address) + "\r\n";
    return text;
}

std::string EXCEPTION_TAIL(int32_t sv, uint32_t address, const std::string& recup) {
    int32_t last = LastLine();
    if (sv < 1 || sv > last) return {};
    const TLINE& line = RLINE[sv];
    bool inside_entry =
        sv < last && line.AD < address && address < RLINE[sv + 1].AD && line.NU == RLINE[sv + 1].NU;
    std::string text = inside_entry
                           ? "ERROR AT BEGINNING OF PROC NOT REALLY ON THIS LINE\rCHECK DIM (e.g. width "
                             "array to big), Preferably don't continue\r\r"
                           : "Possible error on this line but not SURE\r\r";
    // An index outside its table leaves the name empty and the report still goes out; PROC entries
    // count from 1.
    std::string file = line.SX < SOURCE.size() ? SOURCE[line.SX] : std::string();
    std::string proc =
        line.PX >= 1 && line.PX <= PROCNB && line.PX < PROC.size() ? PROC[line.PX].NM : std::string();
    text += "File  : " + file + "\r" + "Proc  : " + proc + "\r" + "Line  : " + std::to_string(line.NU) +
            " (selected and put in red)" + "\r" + recup + "\r" + "\r" +
            "Try To continue ? (if yes change values and/or use [M]odify execution)";
    return text;
}

// Cuts at the first zero byte, at DEBUGSTRINGMAX or at the end of the data, whichever comes first,
// so an unterminated buffer is never overrun: 'A', 'B', 0, 'C' gives "AB".
std::string DEBUGSTRING_ANSI(const std::vector<uint8_t>& bytes) {
    size_t n = std::min<size_t>(bytes.size(), DEBUGSTRINGMAX);
    size_t end = 0;
    while (end < n && bytes[end] != 0) ++end;
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace sextant
