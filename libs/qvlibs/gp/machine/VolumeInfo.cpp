#include "gp/machine/VolumeInfo.h"

#include "gp/machine/DeviceNotifications.h"
#include "gp/runtime/Log.h"
#include "platform/os/Volumes.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace QV::GP::VolumeInfo {
namespace {

class DeviceNotificationHelper final : public DeviceNotificationListener {
    void onVolumeChange(bool removed, const std::string& root) override { VolumeInfo::onVolumeChange(removed, {root}); }
};

// These exist from the module's load, so at exit they outlive the notification thread.
DeviceNotificationHelper helper;
std::recursive_mutex volumeMutex;
std::vector<Volume> volumes;
bool trackingEnabled = false;

Kind kindOf(PLATFORM::DriveType type) {
    constexpr std::string_view channel = "+GP.VolumeInfo.rescanInternal";
    switch (type) {
    case PLATFORM::DriveType::Fixed: return Kind::Fixed;
    case PLATFORM::DriveType::Optical: return Kind::Optical;
    case PLATFORM::DriveType::Floppy: return Kind::Floppy;
    case PLATFORM::DriveType::Removable: return Kind::Removable;
    case PLATFORM::DriveType::Remote: return Kind::Network;
    case PLATFORM::DriveType::NoRootFolder:
        Log::print(channel, "DriveType DRIVE_NO_ROOT_DIR detected!?!");
        return Kind::Fixed;
    case PLATFORM::DriveType::Unknown: break;
    }
    Log::print(channel, "unknown DriveType: " + std::to_string(static_cast<int>(type)));
    return Kind::Unrecognised;
}

/// The caller holds the mutex.
void rescanInternal() {
    volumes.clear();
    for (const auto& [root, type, hasMedium] : PLATFORM::mountedVolumes()) {
        const Kind kind = kindOf(type);
        if (hasMedium || kind == Kind::Fixed) volumes.push_back({root, kind});
    }
}

} // namespace

std::uint64_t Volume::freeSpace() const {
    return kind == Kind::Optical || kind == Kind::Network ? 0 : PLATFORM::diskSpace(root).freeBytes;
}

std::uint64_t Volume::totalSize() const {
    return PLATFORM::diskSpace(root).totalBytes;
}

std::uint32_t count() {
    const std::scoped_lock lock(volumeMutex);
    return static_cast<std::uint32_t>(volumes.size());
}

bool getVolume(std::uint32_t index, Volume& volume) {
    const std::scoped_lock lock(volumeMutex);
    if (index >= volumes.size()) return false;
    volume = volumes[index];
    return true;
}

bool startTracking() {
    // The listeners' mutex is always taken before ours, never inside it.
    DeviceNotifications::removeListener(helper);
    if (DeviceNotifications::isStarted()) DeviceNotifications::addListener(helper);
    const std::scoped_lock lock(volumeMutex);
    trackingEnabled = true;
    rescanInternal();
    return true;
}

void stopTracking() {
    DeviceNotifications::removeListener(helper);
    const std::scoped_lock lock(volumeMutex);
    trackingEnabled = false;
    volumes.clear();
}

void onVolumeChange(bool removed, const Volume& volume) {
    const std::scoped_lock lock(volumeMutex);
    if (!trackingEnabled) return;
    if (!removed) return rescanInternal();
    std::erase_if(volumes, [&](const Volume& listed) { return listed.root == volume.root; });
}

} // namespace QV::GP::VolumeInfo
