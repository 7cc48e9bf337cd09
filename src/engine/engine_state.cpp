// Storage of the shared run-mode globals.
#include "engine/engine_state.h"

namespace sextant {

// Defines the run-mode, stepping and debuggee globals that both threads share, starting them as
// they stand with no debuggee: RTOFF, zero ids, no executable.
std::atomic<int8_t> RUNTYPE{RTOFF};
std::atomic<int32_t> PRUN{0};
std::atomic<int32_t> FLAGKILL{0};
std::atomic<int8_t> FLAGATTACH{0};
std::atomic<int32_t> STOPCODE{0};

std::atomic<uint32_t> PROCIN{0};
std::atomic<uint32_t> PROCAD{0};
std::atomic<uint32_t> PROCBOT{0};
std::atomic<uint32_t> PROCTOP{0};
std::atomic<uint32_t> PROCSV{0};
std::atomic<uint32_t> PROCCURAD{0};
std::atomic<uint32_t> PROCSK{0};

std::atomic<int32_t> AUTOSTEP{200};
std::atomic<double> FASTTIMER{0.0};

std::atomic<uint32_t> DBGPROCID{0};
std::atomic<uint32_t> DBGTHREADID{0};

// Not atomic, so an access needs ENGINE_LOCK or a write finished before the debug thread starts.
std::string EXENAME;
std::atomic<double> EXEDATE{0.0};
std::atomic<uintptr_t> HATTACH{0};
std::atomic<int32_t> FLAGRESTART{-1};
std::atomic<int32_t> FLAGWTCH{0};

std::string FBCEXE;
std::string CMDLFBC;
uint8_t FLAGVERBOSE = 0;

}  // namespace sextant
