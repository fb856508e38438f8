#include "uret/identity/SystemInformation.h"

#include "gp/machine/SystemInfo.h"
#include "gp/machine/VolumeInfo.h"
#include "gp/runtime/Module.h"
#include "uret/events/EventQueue.h"
#include "uret/identity/Identifiers.h"

#include <chrono>
#include <random>

namespace qv::uret {

namespace GP = QV::GP;
namespace SystemInfo = GP::SystemInfo;

namespace {

constexpr std::int32_t libraryVersion = 10300004;
constexpr std::uint64_t bytesPerMiB = 1 << 20;
constexpr double kibPerGiB = 1 << 20;

#if defined(__aarch64__)
constexpr auto builtFor = SystemInfo::Architecture::ArmV8;
#else
constexpr auto builtFor = SystemInfo::Architecture::X64;
#endif

/// The service expects every figure of the machine as a signed number.
std::int64_t asSigned(std::uint64_t figure) {
    return static_cast<std::int64_t>(figure);
}

std::string flavourName(Flavour flavour) {
    switch (flavour) {
    case Flavour::Productive: return "Productive";
    case Flavour::Beta: return "Beta";
    case Flavour::Test: return "Test";
    }
    return {};
}

PropertyMap identityFacts() {
    const DistinctId distinct = distinctId();
    return {{"Hashing", distinct.kind},
            {"distinct_id", distinct.id},
            {"URET account id", accountId()},
            {sessionIdProperty, asSigned(std::random_device()())},
            {"URET version", GP::Version::fromInt(libraryVersion).toString(3)},
            {"URET machine id", persistentId(machineIdValue)}};
}

PropertyMap versionFacts(const std::string& subject, const GP::Version& version) {
    return {{subject + " version major", version.major},
            {subject + " version minor", version.minor},
            {subject + " version micro", version.patch},
            {subject + " version build", version.build}};
}

PropertyMap applicationFacts(Flavour flavour) {
    return {{"App name", GP::applicationName()},
            {"App flavour", flavourName(flavour)},
            {"App architecture", SystemInfo::architectureName(builtFor)}};
}

PropertyMap computerFacts() {
    const auto& processor = SystemInfo::processorTopology();
    return {{"OS name", "linux"},
            {"OS architecture", SystemInfo::architectureName(SystemInfo::architecture())},
            {"Device type", SystemInfo::chassisName(SystemInfo::chassis())},
            {"Model identifier", SystemInfo::modelIdentifier()},
            {"CPU name", processor.brand},
            {"CPU speed (MHz)", asSigned(processor.maxClockMhz)},
            {"CPU packs", asSigned(processor.counts.packages)},
            {"CPU physical cores", asSigned(processor.counts.cores)},
            {"CPU logical cores", asSigned(processor.counts.logical)},
            {"RAM size (MiB)", asSigned(SystemInfo::physicalMemory() / bytesPerMiB)}};
}

PropertyMap graphicsFacts() {
    PropertyList names;
    PropertyList memorySizes;
    for (const auto& adapter : SystemInfo::graphicsAdapters()) {
        names.emplace_back(adapter.name);
        memorySizes.emplace_back(asSigned(adapter.dedicatedMemoryBytes / bytesPerMiB));
    }
    const GP::Version openGl = SystemInfo::openGlVersion();
    return {{"GPU count", asSigned(names.size())},
            {"GPU names", names},
            {"GPU memory sizes (MiB)", memorySizes},
            {"OpenGL version major", openGl.major},
            {"OpenGL version minor", openGl.minor}};
}

PropertyMap diskFacts() {
    std::int64_t count = 0;
    std::uint64_t freeKiB = 0;
    std::uint64_t totalKiB = 0;
    GP::VolumeInfo::Volume volume;
    for (std::uint32_t index = 0; GP::VolumeInfo::getVolume(index, volume); ++index) {
        if (volume.kind != GP::VolumeInfo::Kind::Fixed) continue;
        ++count;
        freeKiB += volume.freeSpaceKB();
        totalKiB += volume.totalSizeKB();
    }
    return {{"Disk count", count},
            {"Disk free (GiB)", static_cast<double>(freeKiB) / kibPerGiB},
            {"Disk total (GiB)", static_cast<double>(totalKiB) / kibPerGiB}};
}

PropertyValue secondsSinceEpoch(void* /*context*/) {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

void addSystemInformation(EventQueue& queue, const GP::Version& version, Flavour flavour) {
    queue.addDynSuperProperty("time", secondsSinceEpoch);
    for (const PropertyMap& facts :
         {identityFacts(), applicationFacts(flavour), versionFacts("App", version),
          versionFacts("OS", SystemInfo::osVersion()), computerFacts(), graphicsFacts(), diskFacts()}) {
        for (const auto& [name, value] : facts)
            queue.addSuperProperty(name, value);
    }
}

} // namespace qv::uret
