// Folders whose paths the ANSI interfaces cannot carry (names outside the ANSI code page, paths
// longer than MAX_PATH), with fixture programs copied into them, and the test of whether the
// system starts a program at such a path at all. Test thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/handles_win32.h"
#include "engine/wide_text_win32.h"
#include "win/fixture_paths.h"

namespace sextant::test {

// Greek and Japanese, as in the user folders of those systems.
inline const std::wstring WIDE_FOLDER_NAME =
    L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u65E5\u672C\u8A9E";

// A folder of its own under the temporary folder, made of `parts` one inside the other; removed
// with the files copied into it when the test ends.
class FixtureFolder {
public:
    explicit FixtureFolder(const std::vector<std::wstring>& parts) {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, temp);
        std::wstring at =
            std::wstring(L"\\\\?\\") + temp + L"sextant_" + std::to_wstring(GetCurrentProcessId());
        made_.push_back(at);
        CreateDirectoryW(at.c_str(), nullptr);
        for (const std::wstring& part : parts) {
            at += L"\\" + part;
            made_.push_back(at);
            CreateDirectoryW(at.c_str(), nullptr);
        }
        path_ = TEXT_UTF8(at.substr(4));
    }
    ~FixtureFolder() {
        // A debuggee ended with its debugger may keep its image open for a moment.
        for (const std::wstring& file : files_)
            for (int tries = 0;
                 !DeleteFileW(file.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND && tries < 100; ++tries)
                Sleep(50);
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveDirectoryW(it->c_str());
    }
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    // Copies a fixture of the build folder here (its date kept); the copy's UTF-8 path, or "".
    std::string copy(const std::string& fixture) {
        const std::wstring target = made_.back() + L"\\" + TEXT_WIDE(fixture);
        if (!CopyFileW(TEXT_WIDE(FIXTURE_PATH(fixture)).c_str(), target.c_str(), FALSE)) return {};
        files_.push_back(target);
        return path_ + "\\" + fixture;
    }
    const std::string& path() const { return path_; }

private:
    std::vector<std::wstring> made_;  // in the "\\?\" form, outermost first
    std::vector<std::wstring> files_;
    std::string path_;
};

// A folder named with Greek and Japanese characters.
inline std::vector<std::wstring> WIDE_PARTS() { return {WIDE_FOLDER_NAME}; }
// Folders nested until the path of a file in them is over 300 characters.
inline std::vector<std::wstring> LONG_PARTS() {
    return {std::wstring(100, L'a'), std::wstring(100, L'b'), std::wstring(100, L'c')};
}

// Whether the system starts a program at `path` at all, in its full or its short form: where it
// does not, a debugger cannot either.
inline bool SYSTEM_STARTS(const std::string& path) {
    std::vector<std::wstring> forms = {TEXT_WIDE(path)};
    wchar_t brief[MAX_PATH] = {};
    const DWORD n = GetShortPathNameW(PATH_WIDE(path).c_str(), brief, MAX_PATH);
    if (n > 0 && n < MAX_PATH) forms.push_back(std::wstring(brief).erase(0, brief[0] == L'\\' ? 4 : 0));
    for (const std::wstring& form : forms) {
        std::wstring line = L"\"" + form + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(form.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                            nullptr, &startup, &started))
            continue;
        OwnedHandle process(started.hProcess), thread(started.hThread);
        TerminateProcess(process.get(), 0);
        WaitForSingleObject(process.get(), 5000);
        return true;
    }
    return false;
}

}  // namespace sextant::test
