/*
 * Checks which ids the reporter derives for user, machine and account, and which facts about the
 * system it attaches to events. The tests prepare what the code reads, namely stored settings, the
 * files of a fake system and the tracking file, and then compare the results. Stored values carry
 * over from one call to the next, so the order of steps within a test matters: later entries are
 * meant to take precedence over earlier ones.
 */
#include "gp/machine/VolumeInfo.h"
#include "gp/runtime/Module.h"
#include "gp/system/Paths.h"
#include "gp/text/Digest.h"
#include "support/FakeSystem.h"
#include "uret/events/EventQueue.h"
#include "uret/identity/Identifiers.h"
#include "uret/identity/SystemInformation.h"
#include "uret/settings/ReporterSettings.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace qv::uret {
namespace {

using namespace QV;
using namespace QV::TEST;
using testing::FieldsAre;
using testing::MatchesRegex;

const auto uuidForm = MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}");

// Repeats the rule for distinct ids: the prefix "UID", then the SHA-256 of salt and name in
// hexadecimal.
std::string idOf(const std::string& name) {
    return "UID" + GP::digestToHex(std::string(distinctIdSalt()) + name, GP::DigestKind::Sha256);
}

TEST(DistinctId, HashesTheAccountOrElseAStoredRandomId) {
    const DistinctId anonymous = distinctId();
    // Read only after the first distinctId(), which creates and stores the random id. The second
    // call below must find it again instead of making another.
    const std::string stored = readStoredText("Shared", "uret-distinct-id");
    EXPECT_THAT(stored, uuidForm);
    EXPECT_THAT(anonymous, FieldsAre("machine", idOf(stored)));
    EXPECT_EQ(distinctId().id, anonymous.id);

    // An account name replaces the random id, and it is hashed in lower case: "Second" gives the
    // id of "second".
    openForWriting("Account").writeString("Username", "Second");
    EXPECT_THAT(distinctId(), FieldsAre("user", idOf("second")));
    // Takes precedence over the account name, which is still stored.
    openForWriting("Pathwell").writeString("LastLoggedInUsername", "Ada@Example");
    EXPECT_THAT(distinctId(), FieldsAre("user", idOf("ada@example")));
}

TEST(DistinctId, IsNewEachTimeWhenNothingCanBeStored) {
    // With the user's settings file unreadable, no id can be kept. persistentId() then gives an
    // empty text, and distinctId() makes a new id for each call and marks it as "random".
    writeFile(GP::hiveFile(GP::Hive::User), "damaged");
    EXPECT_EQ(persistentId("uret-machine-id"), "");
    EXPECT_EQ(distinctId().kind, "random");
    EXPECT_NE(distinctId().id, distinctId().id);
}

TEST(PersistentId, MovesFromTheProductsKeyToTheSharedOne) {
    ReporterSettings::instance().setConfigurationKey("Product");
    openForWriting("Product").writeString("id", "old");
    // The lookup itself does the move: it finds "old" under the product's key, returns it and
    // writes it to the shared one.
    EXPECT_EQ(persistentId("id"), "old");
    EXPECT_EQ(readStoredText("Shared", "id"), "old");
}

TEST(MachineId, NeverShowsTheFirmwaresUuid) {
    const FakeSystem system({{"sys/class/dmi/id/sys_vendor", "Acme\n"},
                             {"sys/class/dmi/id/product_name", "Box\n"},
                             {"sys/block/sda/device/serial", " S1 \n"},
                             {"sys/block/sdb/device/serial", "S2\n"}});
    // Changes only the firmware's UUID; vendor, model and disks stay the same, so a different
    // result can come from nothing else.
    const auto idWith = [&](std::string_view uuid) {
        system.add({{"sys/class/dmi/id/product_uuid", uuid}});
        return hardwareMachineId();
    };
    // The expected text shows that line ends and the blanks around the serial are dropped, and
    // that only the first disk counts.
    const std::string md5OfModelAndDisk = "da9ce4ce-bb05-0f36-bde9-9a616fbbbb5c"; // "Acme Box; HD:S1"
    for (const char* unusable : {"", "1234", "ffffffff-ffff-ffff-ffff-ffffffffffff"})
        EXPECT_EQ(idWith(unusable), md5OfModelAndDisk);

    // Must come before `id`: the UUID set last stays in place, and persistentId() below derives
    // its value from that one.
    const std::string other = idWith("99999999-2222-3333-4444-555555555555");
    const std::string id = idWith("11111111-2222-3333-4444-555555555555");
    // The two UUIDs differ in their first group only, yet the ids must differ, and the middle
    // groups must not show through.
    EXPECT_THAT(id, testing::AllOf(uuidForm, testing::Not(testing::HasSubstr("2222-3333")), testing::Ne(other)));
    EXPECT_EQ(persistentId("uret-machine-id"), id);
}

TEST(AccountId, IsATextInTheMakersFileOrNothing) {
    EXPECT_EQ(accountId(), "");
    // Only a text counts. A number, a missing entry, an array in place of the object and broken
    // JSON each give an empty id and no exception.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"account-id": "é7", "more": 1})", "é7"}, {R"({"account-id": 7})", ""}, {"{}", ""}, {"[]", ""}, {"{", ""}};
    for (const auto& [text, id] : cases) {
        writeFile(GP::Paths::publicDocumentsCompanyFolder() / "tracking.json", text);
        EXPECT_EQ(accountId(), id) << text;
    }
    // An exception from the provider must not leave accountId() either.
    trackingJsonProvider() = []() -> std::string { throw std::runtime_error("No folder"); };
    EXPECT_EQ(accountId(), "");
}

TEST(SystemInformation, PicturesTheMachine) {
    const TemporaryFolder disk;
    // The first line mounts a local disk at the temporary folder, the second a network share. The
    // share is not counted, hence a disk count of 1.
    const std::string mounts = "1 0 0:30 / " + disk.path().string() +
                               " rw - ext4 /dev/sda2 rw\n"
                               "2 1 0:50 / /net rw - nfs4 server:/share rw\n";
    // The values are chosen to show the conversions. 16777216 kB are 16384 MiB, and 4200000 kHz
    // are 4200 MHz. Both processors name the same siblings, so they are two logical cores of one
    // physical core. The video memory is one byte short of 3 MiB and is rounded down to 2.
    const FakeSystem system({{"proc/self/mountinfo", mounts},
                             {"sys/class/block/sda2/size", "100"},
                             {"proc/meminfo", "MemTotal: 16777216 kB\n"},
                             {"sys/devices/system/cpu/cpu0/topology/thread_siblings_list", "0-1\n"},
                             {"sys/devices/system/cpu/cpu1/topology/thread_siblings_list", "0-1\n"},
                             {"sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4200000\n"},
                             {"sys/class/drm/card0/device/uevent", "DRIVER=pixels\n"},
                             {"sys/class/drm/card0/device/mem_info_vram_total", "3145727\n"}});
    GP::VolumeInfo::startTracking();
    GP::setApplicationName("Product");
    EventQueue queue;
    addSystemInformation(queue, {1, 6, 3, 22}, Flavour::Beta);
    // The facts are held by the queue and can be seen only in the properties of an event that
    // passes through it.
    queue.push(Event("E", true), nullptr, {});
    const auto facts = nlohmann::json::parse(queue.takeBatch(1).at(0).json.serialize()).at("properties");

    const auto expected = nlohmann::json::parse(R"json({
        "Hashing": "machine", "URET account id": "", "URET version": "1.3.4", "App name": "Product",
        "App version major": 1, "App version minor": 6, "App version micro": 3, "App version build": 22,
        "App flavour": "Beta", "OS name": "linux", "OS version build": 0, "Model identifier": "unknown",
        "CPU speed (MHz)": 4200, "CPU packs": 1, "CPU physical cores": 1, "CPU logical cores": 2,
        "RAM size (MiB)": 16384, "GPU count": 1, "GPU names": ["pixels"], "GPU memory sizes (MiB)": [2],
        "OpenGL version major": 2, "OpenGL version minor": 0, "Disk count": 1, "Was cached": 0})json");
    for (const auto& [name, value] : expected.items())
        EXPECT_EQ(facts.at(name), value) << name;
    // Covers the properties whose values depend on the real machine: 24 are compared above and two
    // below, the others only count here.
    EXPECT_EQ(facts.size(), 37);
    EXPECT_NEAR(facts.at("time").get<double>(), static_cast<double>(std::time(nullptr)), 300);
    // The mount point is a real folder, so the size is that of the file system beneath it, in
    // units of 2^30 bytes.
    EXPECT_NEAR(facts.at("Disk total (GiB)").get<double>(),
                static_cast<double>(std::filesystem::space(disk.path()).capacity) / (1 << 30), 1e-5);
}

} // namespace
} // namespace qv::uret
