#include "platform/os/DeviceMonitor.h"

#include "platform/os/Volumes.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace QV::PLATFORM {
namespace {

/// A message is a heading and "KEY=value" fields, each after a NUL.
std::string_view fieldOf(std::string_view message, std::string_view key) {
    const std::string opening = '\0' + std::string(key) + '=';
    const std::size_t start = message.find(opening);
    if (start == message.npos) return {};
    message.remove_prefix(start + opening.size());
    return message.substr(0, message.find('\0'));
}

void subscribeToKernel(const Descriptor& socket) {
    constexpr std::uint32_t kernelGroup = 1;
    const sockaddr_nl address{AF_NETLINK, 0, 0, kernelGroup};
    bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

std::set<std::string> currentVolumeRoots() {
    std::set<std::string> roots;
    for (const MountedVolume& volume : mountedVolumes())
        roots.insert(volume.root);
    return roots;
}

} // namespace

std::optional<DeviceEvent> parseDeviceAnnouncement(std::string_view message) {
    const std::string_view action = fieldOf(message, "ACTION");
    if (action != "add" && action != "remove") return std::nullopt;
    const bool removed = action == "remove";
    const std::string file(fieldOf(message, "DEVNAME"));
    if (!file.empty()) return DeviceEvent{DeviceEvent::Kind::Interface, removed, "/dev/" + file};
    return DeviceEvent{DeviceEvent::Kind::Other, removed, std::string(fieldOf(message, "DEVPATH"))};
}

DeviceMonitor::DeviceMonitor(const std::string& threadName, Handler handler)
    : handler_(std::move(handler)), stopSignal_(eventfd(0, EFD_CLOEXEC)),
      announcements_(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT)),
      mountTable_(open(mountTablePath().c_str(), O_RDONLY | O_CLOEXEC)), volumeRoots_(currentVolumeRoots()) {
    if (stopSignal_.get() < 0) throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
    subscribeToKernel(announcements_);
    thread_ = std::thread(&DeviceMonitor::run, this);
    pthread_setname_np(thread_.native_handle(), threadName.c_str());
}

DeviceMonitor::~DeviceMonitor() {
    eventfd_write(stopSignal_.get(), 1);
    thread_.join();
}

void DeviceMonitor::run() {
    std::array<pollfd, 3> sources = {
        {{stopSignal_.get(), POLLIN, 0}, {announcements_.get(), POLLIN, 0}, {mountTable_.get(), POLLPRI, 0}}};
    const auto& [stop, announcement, mountChange] = sources;
    while (true) {
        if (poll(sources.data(), sources.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stop.revents || (announcement.revents | mountChange.revents) & POLLNVAL) return;
        try {
            if (announcement.revents) receiveAnnouncement();
            if (mountChange.revents) compareVolumes();
        } catch (const std::exception&) {
            // A lost announcement is no reason to take the host down.
        }
    }
}

void DeviceMonitor::receiveAnnouncement() {
    std::array<char, 4096> message;
    sockaddr_nl sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t size = recvfrom(announcements_.get(), message.data(), message.size(), 0,
                                  reinterpret_cast<sockaddr*>(&sender), &senderSize);
    const bool fromKernel = sender.nl_pid == 0;
    if (size <= 0 || !fromKernel) return;
    if (const auto event = parseDeviceAnnouncement({message.data(), static_cast<std::size_t>(size)})) handler_(*event);
}

void DeviceMonitor::compareVolumes() {
    const std::set<std::string> previous = std::exchange(volumeRoots_, currentVolumeRoots());
    for (const std::string& root : previous) {
        if (!volumeRoots_.contains(root)) handler_({DeviceEvent::Kind::Volume, true, root});
    }
    for (const std::string& root : volumeRoots_) {
        if (!previous.contains(root)) handler_({DeviceEvent::Kind::Volume, false, root});
    }
}

} // namespace QV::PLATFORM
