// The benchmarks of sextant-bench.exe: each file registers its runs with SEXTANT_BENCH; the
// shared main runs them all (or those named on the command line) in registration order.
// Each run prints its figures as "bench: NAME VALUE UNIT".
#pragma once

#include <vector>

namespace sextant::bench {

struct Entry {
    const char* name;
    void (*run)();
};

inline std::vector<Entry>& REGISTRY() {
    static std::vector<Entry> entries;
    return entries;
}

struct Registrar {
    Registrar(const char* name, void (*run)()) { REGISTRY().push_back({name, run}); }
};

}  // namespace sextant::bench

#define SEXTANT_BENCH(name, function) \
    static const ::sextant::bench::Registrar bench_registrar_##function{name, function}
