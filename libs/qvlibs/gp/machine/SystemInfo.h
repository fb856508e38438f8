#pragma once

#include "gp/machine/CpuIdentity.h"
#include "gp/system/Language.h"
#include "gp/values/Version.h"

/// Facts about the machine, for any thread. What the system does not tell is zero or empty.
/// A `query` function asks the system each time; the others remember its answer.
namespace QV::GP::SystemInfo {

enum class Bitness : std::int32_t { Unknown = 0, Native = 2, Emulated32 = 3 };
enum class Architecture : std::int32_t { Unknown, Ia32, X64, ArmV7, ArmV8 };
enum class Chassis : std::int32_t { None, Desktop, Laptop, Mobile };

struct Survey {
    Version osVersion;
    Bitness bitness = Bitness::Unknown;
    Language uiLanguage = Language::English;
    Language localeLanguage = Language::English;
    PLATFORM::ProcessorCounts processors;
    CpuIdentity cpu;
    std::string computerName;
};

struct ProcessorTopology {
    PLATFORM::ProcessorCounts counts;
    std::string brand;
    std::uint32_t maxClockMhz = 0;
};

struct ComputerKind {
    Chassis chassis = Chassis::None;
    std::string machineModel;
};

using PLATFORM::GraphicsAdapter;

/// Takes the survey, as the library's start-up does; false when the system does not even tell its version.
bool gather();
const Survey& survey();

/// The topology's counts if they are plausible, else an estimate from the processor's own figures. Either way the
/// identity ends up agreeing with them.
PLATFORM::ProcessorCounts settleProcessorCounts(const ProcessorTopology& topology, std::uint32_t onlineProcessors,
                                                CpuIdentity& cpu);

/// The kernel's major, minor and patch number.
Version queryOsVersion();
ProcessorTopology queryProcessorTopology();
ComputerKind queryPowerCapabilities();
/// Vendor and product name, or "unknown".
std::string queryMachineModel();
std::uint64_t queryPhysicalMemory();
std::vector<GraphicsAdapter> queryGraphicsAdapters();

Version osVersion();
Architecture architecture();
const ProcessorTopology& processorTopology();
Chassis chassis();
const std::string& modelIdentifier();
/// In bytes.
std::uint64_t physicalMemory();
/// Asks again for as long as there are none.
std::vector<GraphicsAdapter> graphicsAdapters();
/// The version that the product needs; no driver is asked.
Version openGlVersion();

std::string chassisName(Chassis chassis);
std::string architectureName(Architecture architecture);

} // namespace QV::GP::SystemInfo
