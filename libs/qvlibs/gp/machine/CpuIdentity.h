#pragma once

#include "platform/os/SystemFacts.h"

#include <functional>

namespace QV::GP {

enum class CpuVendor : std::int32_t { Unknown = 0, Intel = 1, Amd = 2, Cyrix = 5, Transmeta = 6, Apple = 7 };
enum class CpuClass : std::int32_t {
    Unknown,
    IntelEarlyFamily6,
    IntelFamily15,
    IntelLateFamily6,
    AmdFamily6,
    AmdFamily15
};

enum class CpuFeature : std::uint32_t {
    Mmx = 0x1,
    Sse = 0x2,
    Extended3DNow = 0x4,
    Sse2 = 0x8,
    Sse3 = 0x10,
    Ssse3 = 0x20,
    Sse4a = 0x40,
    Sse41 = 0x80,
    Sse42 = 0x100,
    Avx = 0x200,
};

enum class CpuCapability : std::uint32_t {
    SeveralThreadsPerCore = 0x1,
    LongMode = 0x2,
    NoExecute = 0x4,
    SeveralCores = 0x8,
    CompareExchange16 = 0x10,
};

struct CpuIdentity {
    CpuVendor vendor = CpuVendor::Unknown;
    CpuClass cpuClass = CpuClass::Unknown;
    std::uint32_t family = 0;
    std::uint32_t model = 0;
    std::uint32_t stepping = 0;
    std::uint32_t features = 0;     ///< `CpuFeature` bits.
    std::uint32_t capabilities = 0; ///< `CpuCapability` bits.
    std::uint32_t coresPerPackage = 1;
    std::uint32_t threadsPerCore = 1;
    std::string name;
};

using CpuidSource = std::function<PLATFORM::CpuidRegisters(std::uint32_t leaf)>;

CpuIdentity identifyCpu(const CpuidSource& cpuid = PLATFORM::cpuid);

/// The processor's full brand text without the blanks around it; empty when it has none.
std::string cpuBrand(const CpuidSource& cpuid = PLATFORM::cpuid);

} // namespace QV::GP
