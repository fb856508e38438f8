/*
 * Pairs a sample rate with a block of audio frames as one item. The payload is the rate in 32 bits
 * followed by the block, and reading takes them in that same order.
 */
#pragma once

#include "ab/audio/AudioBlock.h"
#include "sound/items/ItemClass.h"

namespace QV::SOUND {

/// A recording.
class AudioSampleItem : public ItemClass<AudioSampleItem, Item, TypeId::AudioSampleItem> {
public:
    static constexpr const char* className = "AudioSampleItem";

    std::uint32_t sampleRateHz = 0;
    AB::AudioBlock audio;

    AudioSampleItem() = default;
    AudioSampleItem(const AudioSampleItem& other);

    void getProperties(PropertyList& properties) const override;

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
