#include "gp/machine/CpuIdentity.h"

#include "gp/text/Text.h"

#include <map>

namespace QV::GP {
namespace {

using Registers = PLATFORM::CpuidRegisters;

constexpr std::uint32_t vendorLeaf = 0;
constexpr std::uint32_t featureLeaf = 1;
constexpr std::uint32_t cacheLeaf = 4;
constexpr std::uint32_t firstExtendedLeaf = 0x80000000;
constexpr std::uint32_t extendedFeatureLeaf = 0x80000001;
constexpr std::uint32_t firstBrandLeaf = 0x80000002;
constexpr std::uint32_t lastBrandLeaf = 0x80000004;
constexpr std::uint32_t coreCountLeaf = 0x80000008;

template <typename Flag>
struct FlagSource {
    Flag flag;
    std::uint32_t leaf;
    std::uint32_t Registers::*reg;
    int bit;
};

constexpr FlagSource<CpuFeature> commonFeatures[] = {
    {CpuFeature::Mmx, featureLeaf, &Registers::edx, 23},   {CpuFeature::Sse, featureLeaf, &Registers::edx, 25},
    {CpuFeature::Sse2, featureLeaf, &Registers::edx, 26},  {CpuFeature::Sse3, featureLeaf, &Registers::ecx, 0},
    {CpuFeature::Ssse3, featureLeaf, &Registers::ecx, 9},  {CpuFeature::Sse41, featureLeaf, &Registers::ecx, 19},
    {CpuFeature::Sse42, featureLeaf, &Registers::ecx, 20}, {CpuFeature::Avx, featureLeaf, &Registers::ecx, 28},
};
constexpr FlagSource<CpuFeature> amdFeatures[] = {
    {CpuFeature::Sse4a, extendedFeatureLeaf, &Registers::ecx, 6},
    {CpuFeature::Extended3DNow, extendedFeatureLeaf, &Registers::edx, 30},
};
constexpr FlagSource<CpuCapability> commonCapabilities[] = {
    {CpuCapability::CompareExchange16, featureLeaf, &Registers::ecx, 13},
    {CpuCapability::LongMode, extendedFeatureLeaf, &Registers::edx, 29},
    {CpuCapability::NoExecute, extendedFeatureLeaf, &Registers::edx, 20},
};
constexpr std::pair<std::string_view, CpuVendor> vendors[] = {
    {"GenuineIntel", CpuVendor::Intel},     {"AuthenticAMD", CpuVendor::Amd},   {"CyrixInstead", CpuVendor::Cyrix},
    {"GenuineTMx86", CpuVendor::Transmeta}, {"VirtualApple", CpuVendor::Apple},
};

/// A run of bits in a register, both ends included.
struct BitField {
    int first;
    int last;
};

/// In the feature leaf's eax, and its ebx.
constexpr BitField steppingField{0, 3};
constexpr BitField modelField{4, 7};
constexpr BitField familyField{8, 11};
constexpr BitField logicalProcessorsField{16, 23};
/// In the cache leaf's eax: the cores of a package, less one.
constexpr BitField extraCoresField{26, 31};
/// In the core-count leaf's ecx: the cores of a package less one, and the width of a core's id.
constexpr BitField extraAmdCoresField{0, 7};
constexpr BitField coreIdWidthField{12, 15};

std::uint32_t bits(std::uint32_t word, BitField field) {
    return word >> field.first & ((2U << (field.last - field.first)) - 1);
}

/// Reads each leaf once, as the instruction is slow in a virtual machine, and as zeros where the processor lacks it.
class Leaves {
public:
    explicit Leaves(const CpuidSource& cpuid) : cpuid_(cpuid) {}

    Registers operator[](std::uint32_t leaf) {
        if (const auto known = read_.find(leaf); known != read_.end()) return known->second;
        const std::uint32_t rangeStart = leaf & firstExtendedLeaf;
        const bool present = leaf == rangeStart || leaf <= (*this)[rangeStart].eax;
        return read_[leaf] = present ? cpuid_(leaf) : Registers{};
    }

private:
    const CpuidSource& cpuid_;
    std::map<std::uint32_t, Registers> read_;
};

std::uint32_t collectFlags(Leaves& leaves, const auto& sources) {
    std::uint32_t flags = 0;
    for (const auto& [flag, leaf, reg, bit] : sources) {
        if (bits(leaves[leaf].*reg, {bit, bit})) flags |= static_cast<std::uint32_t>(flag);
    }
    return flags;
}

std::string textOf(std::initializer_list<std::uint32_t> words) {
    return {reinterpret_cast<const char*>(words.begin()), words.size() * sizeof(std::uint32_t)};
}

CpuVendor vendorOf(const Registers& leaf) {
    const std::string text = textOf({leaf.ebx, leaf.edx, leaf.ecx});
    for (const auto& [name, vendor] : vendors) {
        if (name == text) return vendor;
    }
    return CpuVendor::Unknown;
}

std::string brandText(Leaves& leaves) {
    std::string text;
    for (std::uint32_t leaf = firstBrandLeaf; leaf <= lastBrandLeaf; ++leaf) {
        const auto [eax, ebx, ecx, edx] = leaves[leaf];
        text += textOf({eax, ebx, ecx, edx});
    }
    return text.substr(0, text.find('\0'));
}

void describeIntel(Leaves& leaves, CpuIdentity& cpu) {
    constexpr std::uint32_t firstLateModel = 13;
    constexpr int multiThreadingBit = 28;
    if (cpu.family == 6)
        cpu.cpuClass = cpu.model < firstLateModel ? CpuClass::IntelEarlyFamily6 : CpuClass::IntelLateFamily6;
    if (cpu.family == 15) cpu.cpuClass = CpuClass::IntelFamily15;
    if (!bits(leaves[featureLeaf].edx, {multiThreadingBit, multiThreadingBit})) return;

    cpu.threadsPerCore = bits(leaves[featureLeaf].ebx, logicalProcessorsField);
    if (leaves[vendorLeaf].eax < cacheLeaf) return;
    cpu.coresPerPackage = bits(leaves[cacheLeaf].eax, extraCoresField) + 1;
    cpu.threadsPerCore /= cpu.coresPerPackage;
    if (cpu.threadsPerCore > 1) cpu.capabilities |= static_cast<std::uint32_t>(CpuCapability::SeveralThreadsPerCore);
}

void describeAmd(Leaves& leaves, CpuIdentity& cpu) {
    if (cpu.family == 6) cpu.cpuClass = CpuClass::AmdFamily6;
    if (cpu.family == 15) cpu.cpuClass = CpuClass::AmdFamily15;
    cpu.features |= collectFlags(leaves, amdFeatures);

    const std::uint32_t counts = leaves[coreCountLeaf].ecx;
    const std::uint32_t coreIdBits = bits(counts, coreIdWidthField);
    cpu.coresPerPackage = coreIdBits > 0 ? 1U << coreIdBits : bits(counts, extraAmdCoresField) + 1;
}

} // namespace

CpuIdentity identifyCpu(const CpuidSource& cpuid) {
    Leaves leaves(cpuid);
    CpuIdentity cpu;
    cpu.vendor = vendorOf(leaves[vendorLeaf]);
    const std::uint32_t signature = leaves[featureLeaf].eax;
    cpu.family = bits(signature, familyField);
    cpu.model = bits(signature, modelField);
    cpu.stepping = bits(signature, steppingField);
    cpu.features = collectFlags(leaves, commonFeatures);
    cpu.capabilities = collectFlags(leaves, commonCapabilities);

    if (cpu.vendor == CpuVendor::Intel) describeIntel(leaves, cpu);
    if (cpu.vendor == CpuVendor::Amd) describeAmd(leaves, cpu);
    if (cpu.coresPerPackage > 1) cpu.capabilities |= static_cast<std::uint32_t>(CpuCapability::SeveralCores);

    cpu.name = brandText(leaves);
    cpu.name.erase(0, cpu.name.find_first_not_of(' '));
    if (cpu.name.empty()) cpu.name = "<Unkown>"; // Reports have always spelt it so.
    return cpu;
}

std::string cpuBrand(const CpuidSource& cpuid) {
    Leaves leaves(cpuid);
    return leaves[firstExtendedLeaf].eax >= lastBrandLeaf ? std::string(trimmed(brandText(leaves))) : "";
}

} // namespace QV::GP
