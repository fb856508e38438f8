#include "sound/items/resources/AudioSampleItem.h"

#include "sound/PropertyList.h"

#include <algorithm>

namespace QV::SOUND {

AudioSampleItem::AudioSampleItem(const AudioSampleItem& other) : ItemClass(other), sampleRateHz(other.sampleRateHz) {
    audio.allocate(other.audio.channelCount(), other.audio.frames());
    for (std::uint32_t channel = 0; channel < audio.channelCount(); ++channel)
        std::ranges::copy(other.audio.channel(channel), audio.writableChannel(channel).begin());
}

void AudioSampleItem::getProperties(PropertyList& properties) const {
    properties.add("sample-rate", sampleRateHz);
    properties.add("num-samples", audio.frames());
    properties.add("num-channels", audio.channelCount());
}

Result AudioSampleItem::writePayload(GP::Stream& stream, WriteContext&) {
    stream.writeUInt32(sampleRateHz);
    audio.write(stream);
    return Result::Success;
}

Result AudioSampleItem::readPayload(const Payload& payload) {
    sampleRateHz = payload.stream.readUInt32();
    // A block of an unknown version is passed over. One with impossible counts fails the stream, and so the frame.
    audio.read(payload.stream);
    return Result::Success;
}

} // namespace QV::SOUND
