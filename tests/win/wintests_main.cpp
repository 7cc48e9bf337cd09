// Entry of the Wine test executable. It ends the process with ExitProcess, as Sextant does: a
// debug thread of the last test may still be running, and the other threads must stop before
// the static tables are destroyed, not after.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(rc));
}
