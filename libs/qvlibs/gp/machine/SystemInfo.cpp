#include "gp/machine/SystemInfo.h"

#include "gp/machine/WmiConnection.h"
#include "gp/text/Utf.h"

#include <algorithm>
#include <mutex>

namespace QV::GP::SystemInfo {
namespace {

Survey& storedSurvey() {
    static Survey survey;
    return survey;
}

const ComputerKind& computerKind() {
    static const ComputerKind kind = queryPowerCapabilities();
    return kind;
}

/// Remembers the query's first answer that is not empty.
template <typename Fact, Fact (*query)()>
Fact firstAnswer() {
    static std::mutex mutex;
    static Fact fact;
    const std::scoped_lock lock(mutex);
    if (fact == Fact()) fact = query();
    return fact;
}

std::uint32_t share(std::uint32_t total, std::uint32_t parts) {
    return parts > 1 ? std::max(total / parts, 1U) : total;
}

} // namespace

bool gather() {
    if (osVersion().isZero()) return false;
    CpuIdentity cpu = identifyCpu();
    const auto processors = settleProcessorCounts(processorTopology(), PLATFORM::onlineProcessorCount(), cpu);
    storedSurvey() = {osVersion(),
                      Bitness::Native,
                      userInterfaceLanguage(),
                      userLocaleLanguage(),
                      processors,
                      cpu,
                      utf8Sanitize(PLATFORM::computerName())};
    return true;
}

const Survey& survey() {
    return storedSurvey();
}

PLATFORM::ProcessorCounts settleProcessorCounts(const ProcessorTopology& topology, std::uint32_t onlineProcessors,
                                                CpuIdentity& cpu) {
    const auto [packages, cores, logical] = topology.counts;
    if (packages == 0 || cores < packages || logical < cores) {
        const std::uint32_t estimatedCores = share(onlineProcessors, cpu.threadsPerCore);
        return {share(estimatedCores, cpu.coresPerPackage), estimatedCores, onlineProcessors};
    }
    cpu.coresPerPackage = cores / packages;
    cpu.threadsPerCore = logical / cores;
    if (!topology.brand.empty()) cpu.name = topology.brand;
    return topology.counts;
}

Version queryOsVersion() {
    const auto [major, minor, patch] = PLATFORM::kernelVersion();
    return {major, minor, patch};
}

ProcessorTopology queryProcessorTopology() {
    return {PLATFORM::processorCounts(), cpuBrand(), PLATFORM::maxProcessorClockMhz()};
}

ComputerKind queryPowerCapabilities() {
    const auto power = PLATFORM::powerCapabilities();
    if (!power) return {};
    return {power->lid || power->systemBattery ? Chassis::Laptop : Chassis::Desktop, queryMachineModel()};
}

std::string queryMachineModel() {
    const auto products = WmiConnection(WmiConnection::hardwareNamespace).instances(WmiConnection::productClass);
    if (products.empty()) return "unknown";
    const auto texts = WmiConnection::properties(products.front(), {"Vendor", "Name"});
    return texts.at("Vendor") + ' ' + texts.at("Name");
}

std::uint64_t queryPhysicalMemory() {
    return PLATFORM::physicalMemoryBytes();
}

std::vector<GraphicsAdapter> queryGraphicsAdapters() {
    auto adapters = PLATFORM::graphicsAdapters();
    for (GraphicsAdapter& adapter : adapters)
        adapter.name = utf8Sanitize(adapter.name);
    return adapters;
}

Version osVersion() {
    return firstAnswer<Version, queryOsVersion>();
}

Architecture architecture() {
    return Architecture::X64;
}

const ProcessorTopology& processorTopology() {
    static const ProcessorTopology topology = queryProcessorTopology();
    return topology;
}

Chassis chassis() {
    return computerKind().chassis;
}

const std::string& modelIdentifier() {
    return computerKind().machineModel;
}

std::uint64_t physicalMemory() {
    static const std::uint64_t bytes = queryPhysicalMemory();
    return bytes;
}

std::vector<GraphicsAdapter> graphicsAdapters() {
    return firstAnswer<std::vector<GraphicsAdapter>, queryGraphicsAdapters>();
}

Version openGlVersion() {
    return {2, 0};
}

std::string chassisName(Chassis chassis) {
    switch (chassis) {
    case Chassis::Desktop: return "Desktop";
    case Chassis::Laptop: return "Laptop";
    case Chassis::Mobile: return "Mobile";
    default: return "unknown";
    }
}

std::string architectureName(Architecture architecture) {
    switch (architecture) {
    case Architecture::Ia32: return "ia32";
    case Architecture::X64: return "x64";
    case Architecture::ArmV7: return "armv7";
    case Architecture::ArmV8: return "armv8";
    default: return "unknown";
    }
}

} // namespace QV::GP::SystemInfo
