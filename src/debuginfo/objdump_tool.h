// The GNU objdump program Sextant runs for DWARF listings and disassembly: the runner interface
// (the Win32 one starts objdump.exe from Sextant's folder; the program's top installs it) and
// the splitting of its output into lines. Called on the debug thread (DWARF) and the window
// thread (disassembly), never both at once for one run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sextant {

enum class ObjdumpStatus : uint8_t {
    DONE,         // read to its end
    NO_TOOL,      // objdump.exe is not in Sextant's folder
    NO_PIPE,      // the pipe could not be made
    NOT_STARTED,  // the process could not be started
    TIMED_OUT,    // stopped after the time limit; what came before was read
};

struct ObjdumpRun {
    ObjdumpStatus status = ObjdumpStatus::DONE;
    uint32_t error = 0;      // the system's error number for NO_PIPE and NOT_STARTED
    uint32_t exit_code = 0;  // objdump's own, once it ended
    uint32_t seconds = 0;    // the time limit, for TIMED_OUT
};

using ListingLine = std::function<void(std::string_view)>;

class ObjdumpRunner {
public:
    virtual ~ObjdumpRunner() = default;
    // Sextant's folder, where objdump.exe must lie.
    virtual std::string folder() const = 0;
    virtual bool available() const = 0;
    // Runs objdump with `options` on `image` and hands each output line (standard output and
    // standard error, without line ends) to `line`, on the calling thread.
    virtual ObjdumpRun run(const std::string& options, const std::string& image, const ListingLine& line) = 0;
};

void OBJDUMP_SET_RUNNER(ObjdumpRunner* runner);
// The runner installed, null when none is.
ObjdumpRunner* OBJDUMP_RUNNER();

// Cuts a stream of bytes into lines. A line longer than LINE_MAX is handed out cut at that
// length and the rest of it dropped, so that no output holds more than that in memory.
class ListingSplitter {
public:
    static constexpr size_t LINE_MAX = 64u << 10;

    explicit ListingSplitter(const ListingLine& line) : line_(line) {}
    void feed(const char* bytes, size_t size);
    // The output ended: a last line without its line end is handed out.
    void finish();

private:
    void emit();

    const ListingLine& line_;
    std::string pending_;
    bool overlong_ = false;
};

}  // namespace sextant
