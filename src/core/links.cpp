// The end of a run without a link that its program top must install. Any thread.
#include "core/links.h"

#include <cstdio>
#include <cstdlib>

namespace sextant {

void LINK_MISSING(const char* link) {
    std::fprintf(stderr, "Sextant: no %s installed\n", link);
    std::fflush(stderr);
    std::abort();
}

}  // namespace sextant
