// Entry of the Wine test executable. It ends the process with ExitProcess, as Sextant does: a
// debug thread of the last test may still be running, and the other threads must stop before
// the static tables are destroyed, not after. The settings file of the process is in a folder of
// its own, so that no test reads what another one wrote.
#include <windows.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ui/settings_file_win32.h"

namespace {

std::string OwnSettingsFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder =
        std::string(temp) + "sextant-wintests-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void RemoveSettingsFolder(const std::string& folder) {
    for (const char* name : {"\\sextant.ini", "\\sextantsav.ini", "\\sextant.ini.new"})
        DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string folder = OwnSettingsFolder();
    sextant::INI_FOLDER = folder;
    const int rc = RUN_ALL_TESTS();
    RemoveSettingsFolder(folder);
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(rc));
}
