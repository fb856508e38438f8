/*
 * Checks what is reported about processor, memory, graphics adapters, chassis and disks, using
 * made-up inputs. Processor identity is decoded from a replaceable CPUID source, and the rest is
 * read from a fake tree of system files. Since an input can be incomplete or contradictory, many
 * cases concern the answer that remains when a file or leaf is absent.
 */
#include "gp/machine/SystemInfo.h"
#include "gp/machine/WmiConnection.h"
#include "support/FakeSystem.h"

#include <gmock/gmock.h>

namespace QV::GP::SystemInfo {
namespace {

using PLATFORM::CpuidRegisters;
using TEST::FakeSystem;
using testing::ElementsAre;
using testing::FieldsAre;

// Builds a CPUID source from the given leaves. The vendor's twelve letters go into ebx, edx and
// ecx in that order, as the instruction returns them.
CpuidSource processorWith(std::map<std::uint32_t, CpuidRegisters> leaves, std::string_view vendor, std::string brand) {
    vendor.copy(reinterpret_cast<char*>(&leaves[0].ebx), 4, 0);
    vendor.copy(reinterpret_cast<char*>(&leaves[0].edx), 4, 4);
    vendor.copy(reinterpret_cast<char*>(&leaves[0].ecx), 4, 8);
    // Padding with NULs to 48 bytes fills the three brand leaves of 16 bytes each and keeps the
    // copy offsets 16 and 32 within the string, however short the brand is.
    brand.resize(48);
    for (std::uint32_t i = 0; i < 3; ++i)
        brand.copy(reinterpret_cast<char*>(&leaves[0x80000002 + i]), 16, 16 * i);
    // The source owns a copy of the leaves. An absent leaf is added as zeros by the map, which is
    // why the lambda is mutable.
    return [leaves](std::uint32_t leaf) mutable { return leaves[leaf]; };
}

TEST(CpuIdentity, DecodesEachVendorsLeaves) {
    // 0x06E3 reads as family 6, model 14, stepping 3. Leaf 4 holds the core count less one, so 3
    // means 4 cores, and the 8 logical processors of leaf 1 give 2 threads per core.
    const auto intel = processorWith({{0, {4}},
                                      {1, {0x06E3, 8 << 16, 1 | 1 << 13 | 1 << 28, 1 << 25 | 1 << 28}},
                                      {4, {3 << 26}},
                                      {0x80000000, {0x80000004}},
                                      {0x80000001, {0, 0, 1 << 6, 1 << 29}}},
                                     "GenuineIntel", "  A processor with a long name ");
    EXPECT_THAT(identifyCpu(intel), FieldsAre(CpuVendor::Intel, CpuClass::IntelLateFamily6, 6, 14, 3, 0x212, 0x1B, 4, 2,
                                              "A processor with a long name "));
    // identifyCpu keeps the trailing space of the brand, whereas cpuBrand trims both ends.
    EXPECT_EQ(cpuBrand(intel), "A processor with a long name");

    // In 0x3005 the upper field 3 gives 1 << 3 = 8 cores and takes precedence over the low byte,
    // which would give 5 + 1 = 6.
    const auto amd = processorWith({{0, {1}},
                                    {1, {0x0F21}},
                                    {0x80000000, {0x80000008}},
                                    {0x80000001, {0, 0, 1 << 6, 1 << 30 | 1 << 20}},
                                    {0x80000008, {0, 0, 0x3005}}},
                                   "AuthenticAMD", "");
    EXPECT_THAT(identifyCpu(amd),
                FieldsAre(CpuVendor::Amd, CpuClass::AmdFamily15, 15, 2, 1, 0x44, 0xC, 8, 1, "<Unkown>"));

    // Leaf 0 reports 0 as the highest leaf, so leaf 1 is ignored although it has data, and the
    // brand leaves are not reached either.
    const auto withoutLeaves = processorWith({{1, {0x0F21}}}, "CyrixInstead", "out of reach");
    EXPECT_THAT(identifyCpu(withoutLeaves),
                FieldsAre(CpuVendor::Cyrix, CpuClass::Unknown, 0, 0, 0, 0, 0, 1, 1, "<Unkown>"));
}

TEST(SystemInfo, TrustsOnlyAPlausibleTopology) {
    CpuIdentity cpu{.coresPerPackage = 8, .threadsPerCore = 2, .name = "own"};
    // Three packages cannot have only two cores, so the topology is rejected. The counts then come
    // from the 12 logical processors and the CPU's own 2 threads per core: 12 / 2 = 6 cores in one
    // package.
    EXPECT_THAT(settleProcessorCounts({{3, 2, 4}, "brand"}, 12, cpu), FieldsAre(1, 6, 12));
    EXPECT_EQ(cpu.name, "own");
    // Two packages with 6 cores and 6 threads are plausible, so they are taken over although 12
    // was passed. The CPU is corrected to 6 / 2 = 3 cores per package and 6 / 6 = 1 thread per
    // core.
    EXPECT_THAT(settleProcessorCounts({{2, 6, 6}, "brand"}, 12, cpu), FieldsAre(2, 6, 6));
    EXPECT_THAT(std::tie(cpu.coresPerPackage, cpu.threadsPerCore, cpu.name), FieldsAre(3, 1, "brand"));
}

TEST(SystemInfo, ReadsProcessorsMemoryAndAdapters) {
    const FakeSystem system({
        {"sys/devices/system/cpu/cpu0/topology/thread_siblings_list", "0-1\n"},
        {"sys/devices/system/cpu/cpu1/topology/thread_siblings_list", "0-1\n"},
        {"sys/devices/system/cpu/cpu2/topology/thread_siblings_list", "2\n"},
        {"sys/devices/system/cpu/cpu3/online", "0\n"},
        {"sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4200000\n"},
        {"proc/meminfo", "MemTotal:       16777216 kB\nMemFree: 5 kB\n"},
        {"sys/class/drm/card0/device/vendor", "0x1234\n"},
        {"sys/class/drm/card0/device/device", "0x00ab\n"},
        {"sys/class/drm/card0/device/mem_info_vram_total", "8589934592\n"},
        {"sys/class/drm/card0-HDMI-A-1/device/uevent", "DRIVER=connector\n"},
        {"sys/class/drm/card1/device/vendor", "0x1234\n"},
        {"sys/class/drm/card1/device/device", "0x00cd\n"},
        {"sys/class/drm/card1/device/uevent", "DRIVER=pixels\n"},
        {"usr/share/misc/pci.ids",
         "1233  Other\n\t00ab  Wrong\n1234  Acme\n# note\n\t00ab  Turbo\n1235  Next\n\t00cd  Wrong\n"},
    });
    // Processors 0 and 1 share a core, 2 has its own and 3 is offline, which makes 2 cores and 3
    // threads. The frequency file is in kHz, so 4200000 becomes 4200.
    EXPECT_THAT(queryProcessorTopology(), FieldsAre(FieldsAre(1, 2, 3), testing::_, 4200));
    EXPECT_EQ(queryPhysicalMemory(), 16ULL << 30);
    // Device 00ab also stands under vendor 1233, so a name counts only within its own vendor's
    // block. 00cd is listed under 1235 alone, which leaves card1 with its driver name and numbers.
    // The connector folder card0-HDMI-A-1 is no adapter.
    EXPECT_THAT(queryGraphicsAdapters(),
                ElementsAre(FieldsAre("Acme Turbo", 8ULL << 30), FieldsAre("pixels 1234:00cd", 0)));
}

TEST(SystemInfo, CallsItALaptopForALidOrASystemBattery) {
    const auto chassisWith = [](FakeSystem::Files files) {
        const FakeSystem system(files);
        return chassisName(queryPowerCapabilities().chassis);
    };
    EXPECT_EQ(chassisWith({}), "unknown");
    // A battery whose scope is Device powers a peripheral and not the machine. One without a scope
    // file, as below, counts as the system's own.
    EXPECT_EQ(chassisWith(
                  {{"sys/class/power_supply/mouse/type", "Battery"}, {"sys/class/power_supply/mouse/scope", "Device"}}),
              "Desktop");
    EXPECT_EQ(chassisWith({{"sys/class/power_supply/BAT0/type", "Battery\n"}}), "Laptop");
    EXPECT_EQ(chassisWith({{"sys/class/x", ""}, {"proc/acpi/button/lid/LID0/state", "open"}}), "Laptop");
}

TEST(SystemInfo, AsksForAdaptersUntilThereAreSome) {
    const FakeSystem system;
    EXPECT_THAT(graphicsAdapters(), ElementsAre());
    system.add({{"sys/class/drm/card0/device/uevent", "DRIVER=first"}});
    EXPECT_EQ(graphicsAdapters().size(), 1);
    system.add({{"sys/class/drm/card1/device/uevent", "DRIVER=second"}});
    // An empty answer is asked for again, but the first answer with an adapter is kept, so card1
    // goes unnoticed.
    EXPECT_EQ(graphicsAdapters().size(), 1);
}

TEST(HardwareRows, DescribeTheProductAndItsDisks) {
    const FakeSystem system;
    EXPECT_EQ(queryMachineModel(), "unknown");
    system.add({{"sys/class/dmi/id/product_name", "Tower 5\n"},
                {"sys/class/dmi/id/product_uuid", "00ab-cd\n"},
                {"sys/block/loop0/size", "0"},
                {"sys/block/sda/removable", "1"},
                {"sys/block/sda/device/serial", "STICK"},
                {"sys/block/sdb/device/serial", "  S123 \n"}});
    EXPECT_EQ(queryMachineModel(), " Tower 5");

    const WmiConnection connection("root\\cimv2");
    EXPECT_EQ(WmiConnection::propertyText(connection.instances(WmiConnection::productClass).at(0), "uuid"), "00AB-CD");
    const auto disks = connection.instances(WmiConnection::diskClass);
    ASSERT_EQ(disks.size(), 2);
    EXPECT_EQ(WmiConnection::property(disks[0], "index"), WmiValue(0));
    // The serial number belongs to sdb, so the removable sda does not come first despite its name.
    // Index is a number and has no text in this form, although property returns it as 0 above.
    EXPECT_THAT(WmiConnection::properties(disks[0], {"Index", "SerialNumber"}),
                ElementsAre(FieldsAre("Index", ""), FieldsAre("SerialNumber", "S123")));
    EXPECT_THAT(WmiConnection("ROOT\\Other").instances(WmiConnection::diskClass), ElementsAre());
}

} // namespace
} // namespace QV::GP::SystemInfo
