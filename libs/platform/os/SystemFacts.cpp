#include "platform/os/SystemFacts.h"

#include "platform/os/SystemFiles.h"

#include <cpuid.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace QV::PLATFORM {
namespace {

namespace fs = std::filesystem;

constexpr const char* processorFolder = "/sys/devices/system/cpu";

utsname kernelNames() {
    utsname names{};
    uname(&names);
    return names;
}

/// Whether the file's name is the word and a number, as in "cpu12".
bool isNumbered(const fs::path& path, std::string_view word) {
    const std::string name = path.filename().string();
    return name.starts_with(word) && name != word && name.find_first_not_of("0123456789", word.size()) == name.npos;
}

std::string serialNumberOf(const fs::path& disk) {
    for (const char* file : {"serial", "device/serial", "device/wwid"}) {
        if (std::string serial = valueInFile(disk / file); !serial.empty()) return serial;
    }
    return {};
}

/// Looks a device up in the list of PCI names, where each vendor's line is followed by its devices' indented ones.
std::string pciName(const fs::path& list, const std::string& vendorId, const std::string& deviceId) {
    const std::string vendorPrefix = vendorId + "  ";
    const std::string devicePrefix = '\t' + deviceId + "  ";
    std::ifstream stream(list);
    std::string vendor;
    for (std::string line; std::getline(stream, line);) {
        if (vendor.empty()) {
            if (line.starts_with(vendorPrefix)) vendor = line.substr(vendorPrefix.size());
        } else if (line.starts_with(devicePrefix)) {
            return vendor + ' ' + line.substr(devicePrefix.size());
        } else if (!line.starts_with('\t') && !line.starts_with('#')) {
            break;
        }
    }
    return {};
}

std::string adapterName(const fs::path& device) {
    const std::string vendorId = valueInFile(device / "vendor", "0x");
    const std::string deviceId = valueInFile(device / "device", "0x");
    const std::string driver = valueInFile(device / "uevent", "DRIVER=");
    if (vendorId.empty()) return driver;
    for (const char* list : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
        if (std::string name = pciName(systemPath(list), vendorId, deviceId); !name.empty()) return name;
    }
    return driver + ' ' + vendorId + ':' + deviceId;
}

} // namespace

std::array<std::int32_t, 3> kernelVersion() {
    std::array<std::int32_t, 3> numbers{};
    std::sscanf(kernelNames().release, "%d.%d.%d", &numbers[0], &numbers[1], &numbers[2]);
    return numbers;
}

std::string computerName() {
    return kernelNames().nodename;
}

CpuidRegisters cpuid(std::uint32_t leaf) {
    CpuidRegisters registers;
    __get_cpuid_count(leaf, 0, &registers.eax, &registers.ebx, &registers.ecx, &registers.edx);
    return registers;
}

ProcessorCounts processorCounts() {
    std::set<std::string> packages;
    std::set<std::string> cores;
    std::uint32_t logical = 0;
    for (const fs::path& processor : entriesOf(systemPath(processorFolder))) {
        if (!isNumbered(processor, "cpu")) continue;
        const std::string siblings = valueInFile(processor / "topology/thread_siblings_list");
        if (siblings.empty()) continue; // It is offline.
        packages.insert(valueInFile(processor / "topology/physical_package_id"));
        cores.insert(siblings);
        ++logical;
    }
    return {static_cast<std::uint32_t>(packages.size()), static_cast<std::uint32_t>(cores.size()), logical};
}

std::uint32_t onlineProcessorCount() {
    return static_cast<std::uint32_t>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L));
}

std::uint32_t maxProcessorClockMhz() {
    // Virtual machines have no frequency driver and tell only the present clock.
    const auto kilohertz = numberInFile(systemPath(processorFolder) / "cpu0/cpufreq/cpuinfo_max_freq");
    return static_cast<std::uint32_t>(
        kilohertz ? *kilohertz / 1000 : numberInFile(systemPath("/proc/cpuinfo"), "cpu MHz\t\t:").value_or(0));
}

std::uint64_t physicalMemoryBytes() {
    return numberInFile(systemPath("/proc/meminfo"), "MemTotal:").value_or(0) * 1024;
}

std::optional<PowerCapabilities> powerCapabilities() {
    if (!fileExists(systemPath("/sys/class"))) return std::nullopt;
    const auto isSystemBattery = [](const fs::path& supply) {
        // The battery of a mouse has the scope "Device".
        return valueInFile(supply / "type") == "Battery" && valueInFile(supply / "scope") != "Device";
    };
    return PowerCapabilities{!entriesOf(systemPath("/proc/acpi/button/lid")).empty(),
                             std::ranges::any_of(entriesOf(systemPath("/sys/class/power_supply")), isSystemBattery)};
}

std::optional<ComputerProduct> computerProduct() {
    const fs::path table = systemPath("/sys/class/dmi/id");
    if (!fileExists(table)) return std::nullopt;
    return ComputerProduct{valueInFile(table / "sys_vendor"), valueInFile(table / "product_name"),
                           valueInFile(table / "product_uuid")};
}

std::vector<std::string> diskSerialNumbers() {
    auto disks = entriesOf(systemPath("/sys/block"));
    std::erase_if(disks, [](const fs::path& disk) { return !fileExists(disk / "device"); });
    std::ranges::stable_partition(disks, [](const fs::path& disk) { return numberInFile(disk / "removable") != 1U; });

    std::vector<std::string> serialNumbers;
    for (const fs::path& disk : disks)
        serialNumbers.push_back(serialNumberOf(disk));
    return serialNumbers;
}

std::vector<GraphicsAdapter> graphicsAdapters() {
    std::vector<GraphicsAdapter> adapters;
    for (const fs::path& card : entriesOf(systemPath("/sys/class/drm"))) {
        if (!isNumbered(card, "card")) continue;
        const std::string name = adapterName(card / "device");
        if (!name.empty()) adapters.push_back({name, numberInFile(card / "device/mem_info_vram_total").value_or(0)});
    }
    return adapters;
}

} // namespace QV::PLATFORM
