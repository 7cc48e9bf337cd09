// Reading and writing the debuggee's memory at 32-bit addresses. The Win32 implementation works
// on the process handle DBGHAND; host tests use a PE file laid out at its image base.
// Both threads call it while the debuggee is stopped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sextant {

class DebuggeeMemory {
public:
    virtual ~DebuggeeMemory() = default;
    // Reads `size` bytes; on failure returns false and leaves `out` zero-filled.
    virtual bool read(uint32_t address, void* out, size_t size) = 0;
    // Writes `size` bytes; false when the debuggee refused.
    virtual bool write(uint32_t address, const void* data, size_t size) = 0;
    // The system error number of the last failed call (0 when unknown).
    virtual uint32_t last_error() const { return 0; }
    // Writes code bytes: the write, then the processor's instruction cache told about them, so
    // that the debuggee runs the bytes written and not what it may have fetched before.
    bool write_code(uint32_t address, const void* data, size_t size) {
        bool done = write(address, data, size);
        flush_code(address, size);
        return done;
    }

protected:
    // The instruction cache of the range flushed; nothing to do where no code runs.
    virtual void flush_code(uint32_t /*address*/, size_t /*size*/) {}
};

// The memory of the current debuggee; null when there is none.
void DBGMEM_SET(DebuggeeMemory* memory);
DebuggeeMemory* DBGMEM();

}  // namespace sextant
