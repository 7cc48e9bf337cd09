// The sources read from disk into their panes, with their tabs and the warnings, the compile
// information box, and the safe save of the pane shown. Window thread.
#include "sourceview/source_load_win32.h"

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <array>
#include <string>

#include "core/messages.h"
#include "debuginfo/source_files.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/handles_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "sourceview/source_load.h"
#include "sourceview/source_panes_win32.h"
#include "ui/command_ids.h"
#include "ui/main_window_win32.h"

namespace sextant {

namespace {

// How each pane's file was read, so that a save writes it back the same way.
std::array<SRCENCODING, RICHEDIT_COUNT> encodings{};

// The whole file when it is at most SOURCEMAXSIZE bytes; its size in `size` (-1 when it cannot be
// opened).
std::string ReadSource(const std::string& path, int64_t& size) {
    size = -1;
    OwnedHandle file(CreateFileW(PATH_WIDE(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) return {};
    size = length.QuadPart;
    if (size > SOURCEMAXSIZE) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    DWORD got = 0;
    if (size > 0 && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &got, nullptr)) got = 0;
    bytes.resize(got);
    return bytes;
}

std::u16string PaneUnits(const std::string& bytes, SRCENCODING encoding) {
    if (encoding == SRCENCODING::UTF16) return SOURCE_UTF16(bytes);
    const std::string ansi = SOURCE_ANSI(bytes);
    if (ansi.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::u16string units(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                            reinterpret_cast<wchar_t*>(units.data()), n);
    return units;
}

void LoadOne(int32_t i) {
    const std::string& path = SOURCE[static_cast<size_t>(i)];
    if (!PATH_IS_FILE(path)) {
        UI_MESSAGE("Loading Source error", SOURCE_NOTFOUND_TEXT(path), SX_MB_SYSTEMMODAL | SX_MB_ICONERROR);
        return;
    }
    int64_t size = 0;
    std::string bytes = ReadSource(path, size);
    if (size > SOURCEMAXSIZE) {
        UI_MESSAGE("Loading Source error", SOURCE_TOOLARGE_TEXT(path, size), SX_MB_ICONERROR);
        bytes.clear();
    }
    const SRCENCODING encoding = SOURCE_ENCODING(bytes);
    encodings[static_cast<size_t>(i)] = encoding;
    PANE_SETTEXT(i, PANETEXT_MAKE(PaneUnits(bytes, encoding)), SOURCE_TABLABEL(i),
                 std::max<int64_t>(size, 0) + TEXTLIMITMARGIN);
    SOURCE_TAB_ADD(i, SOURCE_TABLABEL(i));
    // An executable's time is known once it was chosen; an unknown one warns of nothing.
    if (EXEDATE > 0 && FILE_DATETIME(path) > EXEDATE)
        UI_MESSAGE("Loading source file", SOURCE_NEWER_TEXT(path, EXENAME),
                   SX_MB_SYSTEMMODAL | SX_MB_ICONWARNING);
}

// A restart of the same program: the panes keep their texts; those of sources the new run does not
// have go, with their tabs.
void KeepPanes() {
    const int32_t previous = FLAGRESTART;
    for (int32_t i = std::max(SOURCENB + 1, 0); i <= std::min(previous, RICHEDIT_COUNT - 1); ++i) {
        PANE_CLEAR(i);
        if (HWND pane = RICHEDIT_FIND(i)) ShowWindow(pane, SW_HIDE);
        SOURCE_TAB_REMOVE(i);
    }
    FLAGRESTART = -1;
    // The keywords of the executable lines are stored again for the new line table; the colours in
    // the panes are still right.
    if (HGLTFLAG != 0)
        for (int32_t i = 0; i <= std::min(SOURCENB, RICHEDIT_COUNT - 1); ++i)
            if (TPANETEXT* text = PANE_TEXT(i)) PANETEXT_SCAN(*text, i, false);
}

std::string StatusText() {
    if (!DBGSTATUS) return {};
    std::wstring text(static_cast<size_t>(LOWORD(SendMessageW(DBGSTATUS, SB_GETTEXTLENGTHW, 0, 0))) + 1,
                      L'\0');
    SendMessageW(DBGSTATUS, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    return TEXT_UTF8(text.c_str());
}

}  // namespace

void LOAD_SOURCES(int32_t N) {
    const int32_t last = std::min(SOURCENB, RICHEDIT_COUNT - 1);
    if (FLAGRESTART != -1) {
        KeepPanes();
    } else {
        const std::string status = StatusText();
        for (int32_t i = std::max(N, 0); i <= last; ++i) LoadOne(i);
        if (DBGSTATUS)
            SendMessageW(DBGSTATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(TEXT_WIDE(status).c_str()));
        if (SOURCEVIEW_HOOKS.menu_enable) SOURCEVIEW_HOOKS.menu_enable(CMD_LOGHIDE, false);
        if (HGLTFLAG != 0) HGLT_LINES(N, last);
    }
    if (N != 0) return;
    EXRICHEDIT(0);
    if (SOURCEVIEW_HOOKS.menu_text) SOURCEVIEW_HOOKS.menu_text(CMD_COMPILE, "Compile and run " + DBGSRC);
    MAIN_LINE_FIX();
}

int64_t SOURCE_RELOAD(int32_t index, const std::string& path) {
    if (index < 0 || index >= RICHEDIT_COUNT) return -1;
    int64_t size = 0;
    std::string bytes = ReadSource(path, size);
    if (size < 0) return size;
    if (size > SOURCEMAXSIZE) bytes.clear();
    const SRCENCODING encoding = SOURCE_ENCODING(bytes);
    encodings[static_cast<size_t>(index)] = encoding;
    PANE_SETTEXT(index, PANETEXT_MAKE(PaneUnits(bytes, encoding)), "", size + TEXTLIMITMARGIN);
    if (HGLTFLAG != 0) HGLT_LINES(index, index);
    return size;
}

void COMPINFO_SH() {
    const TCOMPINFOBOX box = COMPINFO_BOX(COMPINFO);
    UI_MESSAGE(box.caption, box.text);
}

bool SAVE_SOURCE() {
    HWND pane = RICHEDITCUR;
    const std::string path = DBGSRC;
    if (!pane || path.empty()) return false;
    const int32_t index = PANE_INDEX(pane);
    const bool wide = index >= 0 && encodings[static_cast<size_t>(index)] == SRCENCODING::UTF16;

    // The whole text, with CR LF line ends, in the file's encoding.
    GETTEXTLENGTHEX length{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    const auto n =
        static_cast<int32_t>(SendMessageW(pane, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    std::wstring units(static_cast<size_t>(std::max(n, 0)) + 1, L'\0');
    GETTEXTEX get{static_cast<DWORD>(units.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    SendMessageW(pane, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(units.data()));
    units.resize(wcslen(units.c_str()));
    std::string bytes;
    if (wide) {
        bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t));
    } else if (!units.empty()) {
        const int size = WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr,
                                             0, nullptr, nullptr);
        bytes.resize(static_cast<size_t>(std::max(size, 0)));
        WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), bytes.data(), size,
                            nullptr, nullptr);
    }

    // A new file beside the source, then put in its place: a failure on the way leaves the source.
    const std::string temporary = path + ".sextant-save";
    bool saved = false;
    {
        OwnedHandle file(CreateFileW(PATH_WIDE(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        saved = file && (bytes.empty() || (WriteFile(file.get(), bytes.data(),
                                                     static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                           written == bytes.size()));
        if (saved) saved = FlushFileBuffers(file.get()) != FALSE;
    }
    if (saved)
        saved = MoveFileExW(PATH_WIDE(temporary).c_str(), PATH_WIDE(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!saved) {
        DeleteFileW(PATH_WIDE(temporary).c_str());
        UI_MESSAGE("Saving source", "File : " + path + " not saved", SX_MB_ICONERROR);
    }
    return saved;
}

}  // namespace sextant
