// Library path from a file handle: mapping, mapped-file name, device-to-drive translation.
// Debug thread and window thread.
#include "engine/dll_name_win32.h"

#include <psapi.h>

#include "engine/handles_win32.h"
#include "engine/wide_text_win32.h"

namespace sextant {

namespace {

constexpr size_t NAME_CHARS = 1024;  // room for deep paths (MAX_PATH is not a limit here)

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
        char a = text[k], b = prefix[k];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

std::string FileNamePart(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NOTE(2026-12-22): Wine 8 names a mapped file "\??\Z:\dir\file.dll" (the drive already in
// the name) where Windows gives "\Device\HarddiskVolumeN\dir\file.dll". Wine's
// QueryDosDeviceA still answers "\Device\HarddiskVolumeN" for each drive, which then
// matches nothing: take the first form as it is.
std::string DrivePathOfNtName(const std::string& mapped) {
    static const std::string NT_PREFIX = "\\??\\";
    if (mapped.size() > NT_PREFIX.size() + 2 && mapped.compare(0, NT_PREFIX.size(), NT_PREFIX) == 0 &&
        mapped[NT_PREFIX.size() + 1] == ':')
        return mapped.substr(NT_PREFIX.size());
    return {};
}

}  // namespace

std::vector<DriveDevice> DRIVE_DEVICES() {
    std::vector<DriveDevice> drives;
    wchar_t list[512] = {};
    DWORD n = GetLogicalDriveStringsW(511, list);
    if (n == 0 || n > 511) return drives;
    // The list is "C:\<0>D:\<0><0>": each entry's first two characters name the drive.
    for (const wchar_t* entry = list; *entry; entry += lstrlenW(entry) + 1) {
        std::wstring drive(entry, 2);
        wchar_t device[512] = {};
        if (QueryDosDeviceW(drive.c_str(), device, 511) != 0)
            drives.emplace_back(TEXT_UTF8(drive), TEXT_UTF8(device));
    }
    return drives;
}

std::string DEVICE_TO_DRIVE(const std::string& mapped, const std::vector<DriveDevice>& drives) {
    std::string direct = DrivePathOfNtName(mapped);
    if (!direct.empty()) return direct;
    // The device must be the whole first part of the name: "\Device\HarddiskVolume1" is also the
    // start of "\Device\HarddiskVolume10\...", which is another volume.
    for (const DriveDevice& d : drives) {
        const std::string& device = d.second;
        if (StartsWithNoCase(mapped, device) && mapped.size() > device.size() &&
            mapped[device.size()] == '\\')
            return d.first + mapped.substr(device.size());
    }
    return {};
}

MappedName MAPPED_FILE_PATH(HANDLE file) {
    MappedName name;
    // NOTE(2026-12-22): Wine 8 maps a null handle like INVALID_HANDLE_VALUE, as pagefile memory
    // without a name; a load event without a file handle must not get that far.
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return name;
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return name;
    if (size == 0) {
        name.status = MappedNameStatus::empty_file;
        return name;
    }
    OwnedHandle mapping(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 1, nullptr));
    if (!mapping) return name;
    MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 1));
    if (!view) return name;
    wchar_t mapped[NAME_CHARS] = {};
    DWORD n = GetMappedFileNameW(GetCurrentProcess(), view.get(), mapped, NAME_CHARS - 1);
    view.reset();
    if (n == 0) {
        name.status = MappedNameStatus::empty_name;
        return name;
    }
    std::string full = TEXT_UTF8(mapped, n);
    // The drive list costs a call per drive: only asked for when the name needs it.
    name.path = DrivePathOfNtName(full);
    if (name.path.empty()) name.path = DEVICE_TO_DRIVE(full, DRIVE_DEVICES());
    name.status = name.path.empty() ? MappedNameStatus::no_mapping : MappedNameStatus::ok;
    return name;
}

std::string DLL_NAME(HANDLE file, int mode) {
    MappedName name = MAPPED_FILE_PATH(file);
    switch (name.status) {
        case MappedNameStatus::ok:
            return mode == 1 ? name.path : FileNamePart(name.path);
        case MappedNameStatus::empty_file:
            return "Empty file.";
        case MappedNameStatus::empty_name:
            return "Empty filename.";
        case MappedNameStatus::no_mapping:
            break;
    }
    return "Empty filemap handle.";
}

}  // namespace sextant
