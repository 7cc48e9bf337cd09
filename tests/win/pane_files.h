// Source files a test writes into the temporary folder and loads into the real panes as after a
// program's image, then shows and paints; they are deleted when the test ends.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "sourceview/source_load_win32.h"
#include "ui/main_window_win32.h"
#include "win/fixture_paths.h"
#include "win/ui_test_support.h"

namespace sextant::test {

class PaneFiles {
public:
    PaneFiles() = default;
    PaneFiles(const PaneFiles&) = delete;
    PaneFiles& operator=(const PaneFiles&) = delete;
    ~PaneFiles() { remove(); }

    // A source file in the temporary folder, named as the loaders name sources (lower case).
    std::string Source(const std::string& name, const std::string& bytes) {
        std::string path = TEMP_PATH(name);
        for (char& c : path)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        files_.push_back(path);
        return path;
    }
    // The program's sources loaded as after its image, then shown and painted.
    static void Load(const std::vector<std::string>& paths) {
        SOURCENB = static_cast<int32_t>(paths.size()) - 1;
        for (size_t i = 0; i < paths.size(); ++i) {
            SOURCE[i] = paths[i];
            SRCCOMP[i] = 0;
        }
        LOAD_SOURCES(0);
        Paint();
    }
    static void Paint() {
        PumpMessages();
        if (HWND pane = RICHEDITCUR) UpdateWindow(pane);
        PumpMessages();
    }
    void remove() {
        for (const std::string& f : files_) {
            SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(f.c_str());
        }
        files_.clear();
    }

private:
    std::vector<std::string> files_;
};

}  // namespace sextant::test
