#include "platform/os/Volumes.h"

#include "platform/os/SystemFiles.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <sstream>

namespace QV::PLATFORM {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 9> networkFileSystems = {"9p",  "afs",  "ceph", "cifs",      "fuse.glusterfs",
                                                                "nfs", "nfs4", "smb3", "fuse.sshfs"};

struct Mount {
    std::string deviceNumber;
    std::string root;
    std::string fileSystem;
    std::string source;
};

/// The table writes blanks and backslashes as a backslash and three octal digits.
std::string unescaped(std::string text) {
    constexpr std::size_t digits = 3;
    for (std::size_t at = text.find('\\'); at != text.npos && at + digits < text.size(); at = text.find('\\', at + 1)) {
        unsigned char byte = '\\';
        std::from_chars(&text[at + 1], &text[at + 1] + digits, byte, 8);
        text.replace(at, digits + 1, 1, static_cast<char>(byte));
    }
    return text;
}

/// A line reads "id parent device subtree root options... - fileSystem source options".
Mount parseMount(const std::string& line) {
    std::istringstream fields(line);
    Mount mount;
    std::string skipped;
    fields >> skipped >> skipped >> mount.deviceNumber >> skipped >> mount.root;
    while (fields >> skipped && skipped != "-") {
    }
    fields >> mount.fileSystem >> mount.source;
    mount.root = unescaped(mount.root);
    return mount;
}

/// The folder that describes the mount's block device; empty when there is none.
fs::path deviceFolder(const Mount& mount) {
    // Some file systems report a made-up device number, and some sources are aliases.
    std::error_code error;
    const fs::path name = fs::weakly_canonical(systemPath(mount.source), error).filename();
    for (const fs::path& folder :
         {systemPath("/sys/dev/block") / mount.deviceNumber, systemPath("/sys/class/block") / name}) {
        if (fileExists(folder / "size")) return folder;
    }
    return {};
}

MountedVolume describeDisk(const Mount& mount) {
    const fs::path device = deviceFolder(mount);
    MountedVolume volume{mount.root, DriveType::Fixed, device.empty() || numberInFile(device / "size") != 0U};
    if (mount.root.ends_with("//deleted")) {
        volume.type = DriveType::NoRootFolder;
    } else if (mount.fileSystem == "iso9660" || mount.source.starts_with("/dev/sr")) {
        volume.type = DriveType::Optical;
    } else if (mount.source.starts_with("/dev/fd")) {
        volume.type = DriveType::Floppy;
    } else if (device.empty()) {
        if (mount.root != "/") volume.type = DriveType::Unknown;
    } else if (numberInFile(device / (fileExists(device / "partition") ? "../removable" : "removable")) == 1U) {
        volume.type = DriveType::Removable;
    }
    return volume;
}

std::optional<MountedVolume> describe(const Mount& mount) {
    if (std::ranges::count(networkFileSystems, mount.fileSystem) > 0) return {{mount.root, DriveType::Remote}};
    if (mount.source.starts_with("/dev/") && mount.fileSystem != "squashfs") return describeDisk(mount);
    if (mount.root == "/" || mount.fileSystem == "zfs") return {{mount.root, DriveType::Fixed}};
    return std::nullopt;
}

/// What the space belongs to: the data sets of a pool share it.
std::string storeOf(const Mount& mount) {
    return mount.fileSystem == "zfs" ? mount.source.substr(0, mount.source.find('/')) : mount.source;
}

} // namespace

fs::path mountTablePath() {
    return systemPath("/proc/self/mountinfo");
}

std::vector<MountedVolume> mountedVolumes() {
    std::vector<MountedVolume> volumes;
    std::set<std::string> stores;
    for (const std::string& line : linesOf(mountTablePath())) {
        const Mount mount = parseMount(line);
        if (stores.contains(storeOf(mount))) continue;
        if (const auto volume = describe(mount)) {
            stores.insert(storeOf(mount));
            std::erase_if(volumes, [&](const MountedVolume& covered) { return covered.root == volume->root; });
            volumes.push_back(*volume);
        }
    }
    return volumes;
}

DiskSpace diskSpace(const fs::path& folder) {
    struct statvfs status {};
    if (statvfs(folder.c_str(), &status) != 0) return {};
    return {std::uint64_t{status.f_bfree} * status.f_frsize, std::uint64_t{status.f_blocks} * status.f_frsize};
}

} // namespace QV::PLATFORM
