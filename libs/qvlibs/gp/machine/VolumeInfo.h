#pragma once

#include <cstdint>
#include <string>

/// The machine's volumes, kept up to date while tracking runs. Any thread may read the list.
namespace QV::GP::VolumeInfo {

enum class Kind : std::int32_t { Unrecognised = 0, Fixed = 1, Optical = 2, Floppy = 4, Removable = 8, Network = 16 };

/// The space queries answer 0 when the system does not tell, and may block on a slow or disconnected drive.
struct Volume {
    std::string root; ///< The mount point.
    Kind kind = Kind::Unrecognised;

    /// In bytes; none on optical and network volumes.
    std::uint64_t freeSpace() const;
    std::uint64_t totalSize() const;
    std::uint64_t freeSpaceKB() const { return freeSpace() / 1024; }
    std::uint64_t totalSizeKB() const { return totalSize() / 1024; }

    bool operator==(const Volume&) const = default;
};

std::uint32_t count();
/// False, with `volume` unchanged, for an index beyond the list.
bool getVolume(std::uint32_t index, Volume& volume);

/// Builds the list and, if device notifications run, follows them.
bool startTracking();
void stopTracking();

/// An arrival rebuilds the list; a removal takes the volume with that root out of it.
void onVolumeChange(bool removed, const Volume& volume);

} // namespace QV::GP::VolumeInfo
