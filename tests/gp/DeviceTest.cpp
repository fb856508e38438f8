/*
 * Checks the list of mounted volumes and the delivery of device events against a fake system made
 * of text files. A test writes mount rows, starts tracking and then feeds arrivals and removals
 * through the dispatcher, so no real hardware has to change. The volume list and the listeners
 * outlive a single test, which is why tracking is stopped and listeners are taken off again at the
 * end. Further tests measure a real temporary folder and parse announcement text.
 */
#include "gp/machine/DeviceNotifications.h"
#include "gp/machine/VolumeInfo.h"
#include "support/FakeSystem.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

using namespace std::literals;
using PLATFORM::DeviceEvent;
using testing::ElementsAre;
using VolumeInfo::Volume;
using enum VolumeInfo::Kind;

// The next index is the number of volumes collected so far, so the loop ends at the first index
// that getVolume refuses.
std::vector<Volume> listedVolumes() {
    std::vector<Volume> volumes;
    for (Volume volume; VolumeInfo::getVolume(volumes.size(), volume);)
        volumes.push_back(volume);
    return volumes;
}

struct Volumes : testing::Test {
    // This body runs before the members are destroyed, so tracking ends while the fake system
    // still exists.
    ~Volumes() override {
        VolumeInfo::stopTracking();
        DeviceNotifications::stop();
    }

    // Appends to the table and hands over the whole text, so rows from earlier calls stay mounted.
    void mount(const std::string& lines) { system.add({{"proc/self/mountinfo", table += lines}}); }

    TEST::FakeSystem system;
    std::string table;
};

TEST_F(Volumes, AreTheDisksAndSharesEachOnce) {
    system.add({{"sys/class/block/sda2/size", "100"},
                {"sys/dev/block/8:17/size", "100"},
                {"sys/dev/block/8:17/partition", "1"},
                {"sys/dev/block/removable", "1"},
                {"sys/dev/block/11:0/size", "100"},
                {"sys/dev/block/11:1/size", "0"}});
    // Row 2 repeats the device of row 1 and is dropped, as are the tmpfs, the loop device and
    // 11:1, whose size is 0. A device without a size file, such as 2:0 or 99:0, still counts. The
    // \040 in row 5 is the octal escape of a space.
    mount("1 0 0:30 /@ / rw shared:1 - btrfs /dev/sda2 rw\n"
          "2 1 0:30 /@home /home rw - btrfs /dev/sda2 rw\n"
          "3 1 0:5 / /run rw - tmpfs tmpfs rw\n"
          "4 1 7:0 / /packages/x ro - squashfs /dev/loop0 ro\n"
          "5 1 8:17 / /media/My\\040Stick rw - vfat /dev/sdb1 rw\n"
          "6 1 11:0 / /media/disc ro - udf /dev/sr0 ro\n"
          "7 1 11:1 / /media/ejected ro - iso9660 /dev/sr1 ro\n"
          "8 1 0:50 / /net rw - nfs4 server:/share rw\n"
          "9 1 2:0 / /floppy rw - vfat /dev/fd0 rw\n"
          "10 1 99:0 / /odd rw - ext4 /dev/odd rw\n");
    testing::internal::CaptureStderr();
    VolumeInfo::startTracking();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GP.VolumeInfo.rescanInternal: unknown DriveType: 0\n");
    EXPECT_THAT(listedVolumes(),
                ElementsAre(Volume{"/", Fixed}, Volume{"/media/My Stick", Removable}, Volume{"/media/disc", Optical},
                            Volume{"/net", Network}, Volume{"/floppy", Floppy}, Volume{"/odd", Unrecognised}));
}

TEST_F(Volumes, FollowArrivalsAndRemovalsWhileTracked) {
    mount("1 0 0:30 / / rw - overlay overlay rw\n");
    ASSERT_TRUE(DeviceNotifications::ensureStarted());
    VolumeInfo::startTracking();
    mount("8 1 0:50 / /net rw - cifs //server/share rw\n");
    // The new row is already in the table when the arrival is announced. The row of / is still
    // there when its removal is announced, yet the list must hold only /net.
    DeviceNotifications::dispatch({DeviceEvent::Kind::Volume, false, "/net"});
    DeviceNotifications::dispatch({DeviceEvent::Kind::Volume, true, "/"});
    EXPECT_THAT(listedVolumes(), ElementsAre(Volume{"/net", Network}));

    VolumeInfo::stopTracking();
    // Calls the handler directly, so the result does not depend on whether anything still forwards
    // events to it.
    VolumeInfo::onVolumeChange(false, {"/net"});
    EXPECT_EQ(VolumeInfo::count(), 0);
}

TEST(VolumeSpace, IsWhatTheFileSystemSays) {
    const TEST::TemporaryFolder folder;
    const Volume disk{folder.path(), Fixed};
    EXPECT_EQ(disk.totalSizeKB(), std::filesystem::space(folder.path()).capacity >> 10);
    EXPECT_THAT(disk.freeSpace(), testing::AllOf(testing::Gt(0), testing::Le(disk.totalSize())));
    // The folder exists and has space, so the 0 comes from the Network kind alone.
    EXPECT_EQ((Volume{folder.path(), Network}).freeSpace(), 0);
    EXPECT_EQ((Volume{folder / "gone", Fixed}).totalSize(), 0);
}

TEST(DeviceAnnouncements, BecomeEventsWhenADeviceArrivesOrLeaves) {
    // The sv suffix keeps the whole literal, where a plain C string would end at the first NUL.
    // With a DEVNAME the event is an Interface under /dev; without one it is Other and carries the
    // DEVPATH.
    EXPECT_EQ(PLATFORM::parseDeviceAnnouncement("add@/d\0ACTION=add\0DEVPATH=/d\0DEVNAME=snd/midi1\0"sv),
              (DeviceEvent{DeviceEvent::Kind::Interface, false, "/dev/snd/midi1"}));
    EXPECT_EQ(PLATFORM::parseDeviceAnnouncement("remove@/d\0ACTION=remove\0DEVPATH=/d"sv),
              (DeviceEvent{DeviceEvent::Kind::Other, true, "/d"}));
    EXPECT_FALSE(PLATFORM::parseDeviceAnnouncement("change@/d\0ACTION=change\0DEVPATH=/d\0"sv));
}

TEST(DeviceListeners, MayRemoveThemselvesWithoutTheNextOneMissingOut) {
    struct Listener : DeviceNotificationListener {
        MOCK_METHOD(void, onDeviceChange, (bool), (override));
        MOCK_METHOD(void, onDeviceInterfaceChange, (bool, const std::string&), (override));
    };
    testing::StrictMock<Listener> leaving, staying;
    DeviceNotifications::addListener(leaving);
    DeviceNotifications::addListener(staying);

    const testing::InSequence sequence;
    // The listener leaves in the middle of the round that is calling it. The one after it must
    // still get this event, and the strict mock fails if the departed one is called again.
    EXPECT_CALL(leaving, onDeviceChange(true)).WillOnce([&] { DeviceNotifications::removeListener(leaving); });
    EXPECT_CALL(staying, onDeviceChange(true));
    EXPECT_CALL(staying, onDeviceInterfaceChange(true, "/dev/x"));
    EXPECT_CALL(staying, onDeviceChange(false));
    DeviceNotifications::dispatch({DeviceEvent::Kind::Interface, true, "/dev/x"});
    DeviceNotifications::dispatch({DeviceEvent::Kind::Other, false, "/d"});
    DeviceNotifications::removeListener(staying);
}

} // namespace
} // namespace QV::GP
