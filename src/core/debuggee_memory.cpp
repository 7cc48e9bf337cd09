// The current debuggee's memory.
#include "core/debuggee_memory.h"

#include <atomic>

namespace sextant {

namespace {
std::atomic<DebuggeeMemory*> current_memory{nullptr};
}

void DBGMEM_SET(DebuggeeMemory* memory) { current_memory = memory; }

DebuggeeMemory* DBGMEM() { return current_memory.load(); }

}  // namespace sextant
