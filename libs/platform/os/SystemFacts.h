#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QV::PLATFORM {

// What the machine says about itself. Whatever it does not say is zero, empty or absent.

/// Major, minor and patch number of the kernel.
std::array<std::int32_t, 3> kernelVersion();
std::string computerName();

struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};
/// The first sub-leaf of a CPUID leaf.
CpuidRegisters cpuid(std::uint32_t leaf);

struct ProcessorCounts {
    std::uint32_t packages = 0;
    std::uint32_t cores = 0;
    std::uint32_t logical = 0;
};
ProcessorCounts processorCounts();
std::uint32_t onlineProcessorCount();
std::uint32_t maxProcessorClockMhz();

std::uint64_t physicalMemoryBytes();

struct PowerCapabilities {
    bool lid = false;
    bool systemBattery = false;
};
std::optional<PowerCapabilities> powerCapabilities();

struct ComputerProduct {
    std::string vendor;
    std::string name;
    std::string uuid; ///< Most systems show it to the administrator only.
};
std::optional<ComputerProduct> computerProduct();

/// One for each physical disk, built-in ones first.
std::vector<std::string> diskSerialNumbers();

struct GraphicsAdapter {
    std::string name;
    std::uint64_t dedicatedMemoryBytes = 0;

    bool operator==(const GraphicsAdapter&) const = default;
};
std::vector<GraphicsAdapter> graphicsAdapters();

} // namespace QV::PLATFORM
