/*
 * Checks the buffer size, frame division and stored properties of Picture, and how PictureDC
 * scales one. Allocation sizes and the record are compared exactly, so a change to the buffer's
 * layout or the stored format fails here. CountingPicture shows whether a read reported a change.
 */
#include "uia/graphics/Picture.h"

#include "gp/storage/StorageStreams.h"
#include "uia/graphics/PictureDC.h"

#include <gmock/gmock.h>

namespace QV::UIA {
namespace {

struct CountingPicture : Picture {
    void propertiesChanged() override { ++changes; }
    int changes = 0;
};

TEST(Picture, KeepsALargerBufferUnlessForcedAndRefusesImpossibleSizes) {
    Picture picture;
    ASSERT_TRUE(picture.setSize(100, 50, false));
    picture.setClip(Rect{1, 1, 2, 2});
    ASSERT_TRUE(picture.setSize(10, 10, false));
    // The buffer for 100 by 50 is kept: 5,000 pixels of 4 bytes and 40 bytes more. Forcing the
    // size cuts it to 400 + 40.
    EXPECT_EQ(picture.allocated(), 20'040u);
    EXPECT_EQ(picture.clip(), (Rect{0, 0, 10, 10}));
    ASSERT_TRUE(picture.setSize(10, 10, true));
    EXPECT_EQ(picture.allocated(), 440u);

    // At 4 bytes a pixel this needs 2^32 bytes, one more than 32 bits can hold. The negative sides
    // below multiply to a plausible 100.
    EXPECT_FALSE(picture.setSize(32768, 32768, false));
    EXPECT_FALSE(picture.setSize(-10, -10, false));
    EXPECT_EQ(picture.pixels().size(), 100u);
}

TEST(Picture, DividesAStripIntoFrames) {
    Picture strip;
    strip.setSize(64, 128, true);
    EXPECT_EQ((Size{strip.frameWidth(), strip.frameHeight()}), (Size{64, 128}));
    strip.setFrameCount(4);
    EXPECT_EQ((Size{strip.frameWidth(), strip.frameHeight()}), (Size{64, 32}));
    strip.setHorizontalFrames(true);
    EXPECT_EQ((Size{strip.frameWidth(), strip.frameHeight()}), (Size{16, 128}));
}

TEST(Picture, StoresItsPropertiesAndRefusesATruncatedRecord) {
    const std::vector<std::uint8_t> record{1, 0, 0, 0, 1, 2, 0, 0, 0, 64, 0, 0, 0,    2,    0,    0,   0,
                                           0, 0, 0, 0, 7, 0, 0, 0, 0, 0,  0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    Picture written;
    written.setHasAlpha(true);
    written.setHorizontalFrames(true);
    written.setFrameCount(64);
    written.setFlag0(true);
    written.setFlag1(true);
    // Clearing flag 0 must leave flag 1 set, hence the 2 expected from flags() below.
    written.setFlag0(false);
    written.setValue1(7);
    written.setValue3(-1);
    GP::MemoryStream out;
    out.storage().create(GP::OpenMode::Write, 64, 64);
    EXPECT_TRUE(written.write(out));
    EXPECT_THAT(record, testing::ElementsAreArray(out.storage().written().data(), out.storage().written().size()));

    for (const bool whole : {true, false}) {
        GP::MemoryStream in;
        // On the second pass !whole is 1 and cuts off the last byte.
        in.storage().open(GP::OpenMode::Read, record.data(), record.size() - !whole);
        CountingPicture read;
        EXPECT_EQ(read.read(in), whole);
        EXPECT_EQ(read.changes, whole);
        EXPECT_EQ(read.frameCount(), whole ? 64u : 0u);
        EXPECT_EQ(read.values() == written.values() && read.flags() == 2 && read.hasAlpha(), whole);
    }
}

TEST(DeviceContext, ScalesAPictureFromItsWholeScaleToTheDevices) {
    Picture picture;
    picture.setSize(200, 100, true);
    std::ranges::fill(picture.pixels().first(200 * 40), 0x00FF0000);
    std::ranges::fill(picture.pixels().subspan(200 * 40), 0x000000FF);

    PictureDC context({200, 100}, 2, 1.5f);
    context.drawPicture(picture);
    // Going from scale 2 to 1.5 turns 200 by 100 into 150 by 75 and moves the colour border from
    // row 40 to 30. Column 149 and row 74 are the last ones painted.
    EXPECT_EQ(context.bitmap().pixel(149, 28), 0xFFFF0000);
    EXPECT_EQ(context.bitmap().pixel(149, 74), 0xFF0000FF);
    EXPECT_EQ(context.bitmap().pixel(150, 74), 0xFF000000);
    EXPECT_EQ(context.bitmap().pixel(149, 75), 0xFF000000);
}

} // namespace
} // namespace QV::UIA
