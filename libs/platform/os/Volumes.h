#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QV::PLATFORM {

enum class DriveType : std::int32_t { Unknown, NoRootFolder, Removable, Fixed, Remote, Optical, Floppy };

struct MountedVolume {
    std::string root; ///< The mount point.
    DriveType type = DriveType::Unknown;
    bool hasMedium = true;
};

/// The disks and network shares in the mount table, each once however often it is mounted. File systems that only
/// live in memory and mounted package images are left out. No volume is touched, so a dead server cannot block it.
std::vector<MountedVolume> mountedVolumes();

/// The file that `mountedVolumes` reads.
std::filesystem::path mountTablePath();

struct DiskSpace {
    std::uint64_t freeBytes = 0; ///< Including what is reserved for the administrator.
    std::uint64_t totalBytes = 0;
};

/// Zeros when the system does not tell. May block on a slow or disconnected drive.
DiskSpace diskSpace(const std::filesystem::path& folder);

} // namespace QV::PLATFORM
