// The links by which a lower room reaches work done above it: a run whose top did not install one
// stops at the first call, naming it, rather than going on as if the work were done.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "debuginfo/load_follow_up.h"
#include "engine/brkv.h"
#include "engine/start_reset.h"
#include "engine/vars_link.h"

namespace sextant {
namespace {

struct UninstalledLink {
    const char* name;
    std::function<void()> uninstall;
    std::function<void()> call;
    std::string message;
};

TEST(RoomsDeathTest, ALinkNobodyInstalledStopsTheRunNamingIt) {
    const UninstalledLink links[] = {
        {"running variables", [] { VARS_LINK_SET(nullptr); }, [] { VARS_LINK().var_sh(); },
         "Sextant: no link to the running variables installed"},
        {"break on value", [] { BRKV_LINK_SET(nullptr); },
         [] {
             BRKV.ADR = 0x1000;  // a condition set
             BRKV_TEST();
         },
         "Sextant: no test of the break on value installed"},
        {"loading follow-up", [] { LOAD_FOLLOW_UP_SET(nullptr); }, [] { LOAD_FOLLOW_UP().brk_apply(); },
         "Sextant: no follow-up of the loadings installed"},
        {"reset", [] { DEBUGGEE_RESET_SET(nullptr); }, [] { DEBUGGEE_RESET(); },
         "Sextant: no reset before a debuggee installed"},
    };
    for (const UninstalledLink& link : links) {
        SCOPED_TRACE(link.name);
        // The child of the death test uninstalls; this process keeps the links connected.
        EXPECT_DEATH(
            {
                link.uninstall();
                link.call();
            },
            link.message);
    }
}

}  // namespace
}  // namespace sextant
