/*
 * Maps a host's flat channel number to a bus and a channel within it, then describes that channel
 * with a label, flags and, for surround layouts, a speaker arrangement. `locate` finds the place
 * from the owner's pins, the instrument supplies the bus's name and layout, and `describe` fills
 * in the host's structure. Inputs and outputs differ only in where the buses come from and in how
 * the first channel is labelled.
 */
#include "ab/vst/PinProperties.h"

#include "ab/instrument/InterfaceBase.h"
#include "platform/vst2/Text.h"

namespace QV::AB {

using namespace PLATFORM::VST2;

namespace {

/// Leaves room in the label for a speaker's name.
constexpr std::int32_t busNameLength = 56;

struct Speakers {
    ChannelLayout layout;
    SpeakerArrangement arrangement;
    std::array<std::string_view, 8> names;
};

constexpr Speakers surroundSpeakers[] = {
    {ChannelLayout::Three, SpeakerArrangement::Cinema30, {"L", "R", "Cs"}},
    {ChannelLayout::ThreeAlternative, SpeakerArrangement::Music30, {"L", "R", "C"}},
    {ChannelLayout::Four, SpeakerArrangement::Music40, {"L", "R", "Ls", "Rs"}},
    {ChannelLayout::Five, SpeakerArrangement::Surround50, {"L", "R", "C", "Ls", "Rs"}},
    {ChannelLayout::Six, SpeakerArrangement::Surround51, {"L", "R", "C", "LFE", "Ls", "Rs"}},
    {ChannelLayout::Seven, SpeakerArrangement::Cinema61, {"L", "R", "C", "LFE", "Ls", "Rs", "Cs"}},
    {ChannelLayout::Eight, SpeakerArrangement::Cinema71, {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"}},
};
// Also serves layouts missing from the table above: a stereo bus takes its "L" and "R" from here.
constexpr Speakers otherSpeakers{
    ChannelLayout::Unknown, SpeakerArrangement::UserDefined, {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"}};

const Speakers& speakersOf(ChannelLayout layout) {
    const auto* found = std::ranges::find(surroundSpeakers, layout, &Speakers::layout);
    return found != std::end(surroundSpeakers) ? *found : otherSpeakers;
}

std::string_view speakerName(ChannelLayout layout, std::uint32_t channel) {
    // The count guards the index, which holds only while no layout has more channels than the
    // eight names.
    return channel < channelCountOf(layout) ? speakersOf(layout).names[channel] : "?";
}

struct BusChannel {
    std::int32_t bus = 0;
    std::uint32_t channel = 0;
};

/// By the pins, since the blocks belong to the audio thread.
std::optional<BusChannel> locate(std::span<const PinInfo> buses, std::uint32_t channelCount, std::int32_t channel) {
    BusChannel place{0, static_cast<std::uint32_t>(channel)};
    // A negative channel has become a huge unsigned number by now, so this one test refuses it
    // too.
    if (place.channel >= channelCount) return std::nullopt;
    for (const PinInfo& bus : buses) {
        if (place.channel < channelCountOf(bus.layoutCode)) return place;
        // Each bus passed takes its channels off the number. With a stereo bus before a 5.1 bus,
        // channel 4 becomes channel 2 of bus 1, which is "C".
        place = {place.bus + 1, place.channel - channelCountOf(bus.layoutCode)};
    }
    return std::nullopt;
}

void describe(const PinInfo& bus, std::uint32_t channel, bool namesSpeaker, PinProperties& properties) {
    std::string label = bus.name;
    if (namesSpeaker && bus.layoutCode != ChannelLayout::Mono)
        label.append(" ").append(speakerName(bus.layoutCode, channel));
    copyText(label, properties.label);

    properties.flags = PinProperties::isActive;
    if (bus.layoutCode == ChannelLayout::Stereo) {
        properties.flags |= PinProperties::isStereo;
    } else if (bus.layoutCode != ChannelLayout::Mono) {
        properties.flags |= PinProperties::hasArrangement;
        // Set only together with `hasArrangement`; for mono and stereo the field keeps what the
        // caller had in it.
        properties.arrangement = speakersOf(bus.layoutCode).arrangement;
    }
}

} // namespace

bool describeInputPin(const InterfaceBase& owner, std::int32_t channel, PinProperties& properties) {
    const auto place = locate(owner.inputPins(), owner.numInputs(), channel);
    PinInfo bus{busNameLength};
    // The layout used from here on is the one that the instrument reports now. Should it have
    // fewer channels than the owner's pin, the speaker is labelled "?".
    if (!place || !owner.instrument()->getInputPinInfo(place->bus, bus)) return false;
    describe(bus, place->channel, true, properties);
    return true;
}

bool describeOutputPin(const InterfaceBase& owner, std::int32_t channel, PinProperties& properties) {
    const auto place = locate(owner.outputPins(), owner.numOutputs(), channel);
    PinInfo bus{busNameLength};
    if (!place || !owner.instrument()->getOutputPinInfo(place->bus, bus)) return false;
    // The first channel of an output bus bears the bus's name alone: a stereo bus "Out" gives
    // "Out" and "Out R", where an input would give "Out L" and "Out R".
    describe(bus, place->channel, place->channel != 0, properties);
    return true;
}

} // namespace QV::AB
