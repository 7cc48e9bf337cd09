// Runs sextant-symbols.exe from the folder of the fixtures, as a user runs it, and catches what
// it prints; its JSON read back. For the Wine tests of the tool; run one at a time (the output files are per
// process).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/handles_win32.h"
#include "engine/wide_text_win32.h"
#include "support/json_reader.h"
#include "win/fixture_paths.h"

namespace sextant::test {

struct ToolResult {
    bool started = false;
    uint32_t exit_code = 0;
    std::string out, err;
};

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline OwnedHandle InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return OwnedHandle(
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
}

// Runs the tool with `arguments`, its output and errors caught in files. The arguments are UTF-8
// and reach the tool in UTF-16, so that they can name a file the ANSI code page cannot.
inline ToolResult RunTool(const std::string& arguments) {
    ToolResult result;
    std::string out_path = TEMP_PATH("symbols_out.txt"), err_path = TEMP_PATH("symbols_err.txt");
    {
        OwnedHandle out = InheritableFile(out_path), err = InheritableFile(err_path);
        if (!out || !err) return result;
        const std::wstring tool = TEXT_WIDE(FIXTURE_PATH("sextant-symbols.exe"));
        std::wstring line = L"\"" + tool + L"\" " + TEXT_WIDE(arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION pinfo{};
        if (!CreateProcessW(tool.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            TEXT_WIDE(FIXTURE_DIR()).c_str(), &startup, &pinfo))
            return result;
        OwnedHandle process(pinfo.hProcess), thread(pinfo.hThread);
        if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 1);
            return result;
        }
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        result.started = true;
        result.exit_code = code;
    }
    result.out = ReadTextFile(out_path);
    result.err = ReadTextFile(err_path);
    DeleteFileA(out_path.c_str());
    DeleteFileA(err_path.c_str());
    return result;
}

// Runs the tool with `arguments` and reads what it prints as JSON into `parsed`; fails, saying
// why, when the tool does not start, ends with an error or prints no JSON.
inline ::testing::AssertionResult ToolJson(const std::string& arguments, std::optional<JsonValue>& parsed) {
    ToolResult r = RunTool(arguments);
    if (!r.started) return ::testing::AssertionFailure() << "the tool did not start: " << arguments;
    if (r.exit_code != 0)
        return ::testing::AssertionFailure() << "exit code " << r.exit_code << "\n" << r.err;
    parsed = JsonReader::parse(r.out);
    if (!parsed) return ::testing::AssertionFailure() << "no JSON in\n" << r.out.substr(0, 300);
    return ::testing::AssertionSuccess();
}

// The entry of a table of the JSON whose "NM" is `name`; null when there is none.
inline const JsonValue* Named(const JsonValue& section, const std::string& name) {
    for (const JsonValue& e : section.items)
        if (e.find("NM") && e.find("NM")->text == name) return &e;
    return nullptr;
}

}  // namespace sextant::test
