// The path of a library's file from the file handle of its load event: a one-byte read-only
// view of the file, the system's name of the mapped file, and its device turned into a drive.
// Debug thread (load events), window thread (listings).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace sextant {

enum class MappedNameStatus : int { ok, empty_file, empty_name, no_mapping };

struct MappedName {
    MappedNameStatus status = MappedNameStatus::no_mapping;
    std::string path;  // drive form, "C:\dir\file.dll", when status is ok
};

MappedName MAPPED_FILE_PATH(HANDLE file);

// One drive and the device path the system gives for it: {"C:", "\Device\HarddiskVolume3"}.
using DriveDevice = std::pair<std::string, std::string>;
// The drives of the machine with their device paths.
std::vector<DriveDevice> DRIVE_DEVICES();
// Turns a mapped-file name into a drive path with the given drives; empty when none matches.
std::string DEVICE_TO_DRIVE(const std::string& mapped, const std::vector<DriveDevice>& drives);

// The library's name as the event loop keys it: mode 1 the full path, other modes the file name
// alone; or one of "Empty file.", "Empty filename.", "Empty filemap handle.".
std::string DLL_NAME(HANDLE file, int mode);

}  // namespace sextant
