#include "ab/audio/AudioBlock.h"

#include "gp/storage/StorageStreams.h"

#include <gmock/gmock.h>

namespace QV::AB {
namespace {

using testing::ElementsAre;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t one = 0x3F800000;
constexpr std::uint32_t two = 0x40000000;
constexpr std::uint32_t minusTwo = 0xC0000000;

/// Channel c holds 10 c + 1, 10 c + 2 and so on.
void fill(AudioBlock& block, std::uint32_t channels, std::uint32_t frames) {
    block.allocate(channels, frames);
    for (std::uint32_t channel = 0; channel < channels; ++channel)
        for (std::uint32_t frame = 0; frame < frames; ++frame)
            block.writableChannel(channel)[frame] = static_cast<float>(10 * channel + frame + 1);
}

bool readWords(AudioBlock& block, const Words& words) {
    GP::MemoryStream stream;
    stream.storage().open(GP::OpenMode::Read, words.data(), words.size() * sizeof(std::uint32_t));
    return block.read(stream);
}

TEST(AudioBlock, AllocatesAlignedChannelsOnlyWhenItHasToGrow) {
    AudioBlock block;
    EXPECT_FALSE(block.hasAudio());
    block.resize(4, 13);
    EXPECT_EQ(block.layoutCode(), ChannelLayout{5});
    const float* const last = block.channel(3).data();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(last) % 32, 0u);

    block.resize(2, 5);
    EXPECT_EQ(block.channel(3).data(), last);
    EXPECT_EQ(block.channel(3).size(), 5u);
    EXPECT_EQ(block.capacity(), 13u);

    block.resize(9, 5);
    EXPECT_EQ(block.layoutCode(), ChannelLayout::Unknown);
    EXPECT_EQ(channelCountOf(block.layoutCode()), 8u);
    EXPECT_THROW(block.resize(513, 1), std::length_error);
}

TEST(AudioBlock, ClipsAndSilencesTheBuffersThatItWraps) {
    std::array left{-3.0f, 0.5f, 2.0f};
    std::array right = left;
    const std::array channels{left.data(), right.data()};
    AudioBlock block;
    block.allocate(2, 100);
    block.setChannelMask(0b10);
    block.wrap(channels, 3);
    EXPECT_TRUE(block.external());

    block.setPeak(0, 3);
    block.clip();
    EXPECT_THAT(left, ElementsAre(-1, 0.5, 1));
    EXPECT_THAT(right, ElementsAre(-3, 0.5, 2));
    EXPECT_EQ(block.peak(0), 1);

    block.zeroSilentChannels();
    EXPECT_THAT(left, ElementsAre(-1, 0.5, 1));
    EXPECT_THAT(right, ElementsAre(0, 0, 0));
    block.setSilent(true);
    block.zeroSilentChannels();
    EXPECT_THAT(left, ElementsAre(0, 0, 0));
}

TEST(AudioBlockCopy, MovesARangeWithMaskAndMarkers) {
    AudioBlock source;
    fill(source, 2, 4);
    source.setChannelMask(0b01);
    source.setPeak(1, 14);
    source.markers().add({0, 5});
    source.markers().add({3, 16777217});
    source.markers().setStamp(7);
    AudioBlock block;
    block.allocate(2, 4);
    block.resize(2, 1);

    block.copyFrom(source, 1, 2, 2);
    EXPECT_THAT(block.channel(0), ElementsAre(0, 0, 0));
    EXPECT_THAT(block.channel(1), ElementsAre(0, 13, 14));
    EXPECT_EQ(block.peak(1), std::nullopt);
    EXPECT_THAT(block.markers().entries(), ElementsAre(Marker{5, 16777216}));
    EXPECT_EQ(block.markers().stamp(), 7);

    block.copyFrom(source, 0, 0, 4);
    EXPECT_EQ(block.peak(1), 14);

    block.resize(2, 1);
    source.setSilent(true);
    block.copyFrom(source, 0, 0, 3);
    EXPECT_TRUE(block.silent());
    EXPECT_EQ(block.frames(), 3u);
}

TEST(AudioBlockCopy, StaysWithinBothBlocks) {
    AudioBlock source;
    fill(source, 1, 3);
    AudioBlock block;
    fill(block, 2, 4);
    block.copyFrom(source, 1, 1, 0xFFFFFFFF);
    block.copyFrom(source, 0xFFFFFFFF, 0xFFFFFFFF, 2);
    EXPECT_THAT(block.channel(0), ElementsAre(1, 2, 3, 0));
    EXPECT_THAT(block.channel(1), ElementsAre(11, 0, 0, 0));
}

TEST(AudioBlockStream, HoldsVersionFramesChannelsAndThenEachChannel) {
    const Words stored{1, 3, 2, one, two, 0, minusTwo, 0, one};
    AudioBlock block;
    ASSERT_TRUE(readWords(block, stored));
    EXPECT_THAT(block.channel(0), ElementsAre(1, 2, 0));
    EXPECT_THAT(block.channel(1), ElementsAre(-2, 0, 1));

    Words written(stored.size());
    GP::MemoryStream stream;
    stream.storage().open(GP::OpenMode::Write, written.data(), written.size() * sizeof(std::uint32_t));
    block.write(stream);
    EXPECT_TRUE(stream.ok());
    EXPECT_EQ(written, stored);
}

TEST(AudioBlockStream, DamagedDataLeavesTheBlockAsItWas) {
    const std::vector<Words> damaged{{2, 1, 1, one},     {1, 0, 513},    {1, 0xFFFFFFFF, 512, one},
                                     {1, 0x80000000, 2}, {1, 2, 1, one}, {1, 1}};
    for (const Words& words : damaged) {
        AudioBlock block;
        fill(block, 1, 2);
        EXPECT_FALSE(readWords(block, words)) << testing::PrintToString(words);
        EXPECT_THAT(block.channel(0), ElementsAre(1, 2));
    }
}

} // namespace
} // namespace QV::AB
