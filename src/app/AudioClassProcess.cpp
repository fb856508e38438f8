/*
 * Cuts the host's block into pieces that end at the next event, at a control block boundary or at
 * the end of the block, whichever comes first. For each piece the due events are applied, the
 * sources are copied to scratch_, the component works on them in place, and the result goes to the
 * first output. controlBlockFill_ carries the position from one call to the next, so control ticks
 * keep their spacing.
 */
#include "fxf/app/AudioClass.h"

#include "ab/instrument/InterfaceBase.h"

#include <algorithm>
#include <ranges>

namespace QV::FXF::APP {
namespace {

std::span<const float> connectedChannel(const AB::AudioBlock& block, std::uint32_t index) {
    return block.hasAudio() && !block.isSwitchedOff(index) ? block.channel(index) : std::span<const float>();
}

void silence(AB::AudioBlock& block) {
    for (std::uint32_t channel = 0; channel < block.channelCount(); ++channel)
        std::ranges::fill(block.writableChannel(channel), 0.0f);
}

} // namespace

void AudioClass::process() {
    const auto& inputs = inputBlocks().blocks;
    const auto& outputs = outputBlocks().blocks;
    const bool hasSignalPath = !inputs.empty() && !outputs.empty() && inputs[0]->hasAudio() && outputs[0]->hasAudio();

    if (hasSignalPath) {
        dispatchTimeInfo();
        component_->activate(false);
        bufferSize_ = outputs[0]->frames();

        const Sources sources = chooseSources(*inputs[0]);
        const std::uint32_t frames = inputs[0]->frames();
        for (std::uint32_t start = 0; start < frames;) {
            // Events at this frame must be fetched first: a next offset equal to start would make
            // the piece empty, and the loop would not advance.
            applyEventsDueAt(start);
            // With 300 frames, a fill of 100 and one event at 50, the pieces end at 28, 50, 156,
            // 284 and 300. Ticks follow those at 28, 156 and 284, and a fill of 16 is left for the
            // next call.
            const std::uint32_t end = std::min({frames, owner()->events().nextOffset().value_or(frames),
                                                start + controlBlockSize - controlBlockFill_});
            processSubBlock(sources, *outputs[0], start, end - start);
            start = end;
        }
    }

    // Last, because a host may use one buffer for an input and an output.
    for (const auto& unused : outputs | std::views::drop(hasSignalPath ? 1 : 0))
        silence(*unused);
}

void AudioClass::dispatchTimeInfo() {
    const AB::Transport& clock = owner()->clock();
    DSP::TimeInfo time{.flags = DSP::TimeInfo::loopValidFlag | DSP::TimeInfo::signatureValidFlag,
                       .songPosition = clock.position().value,
                       .tempo = clock.tempo(),
                       .barStart = clock.barStart().value,
                       .loopStart = clock.loopStart().value,
                       .loopEnd = clock.loopEnd().value,
                       .numerator = clock.numerator(),
                       .denominator = clock.denominator()};
    if (clock.valid()) time.flags |= DSP::TimeInfo::playingFlag;
    if (clock.looping()) time.flags |= DSP::TimeInfo::loopingFlag;
    timeInfo_.dispatch(&time);
}

AudioClass::Sources AudioClass::chooseSources(const AB::AudioBlock& input) {
    // An input that does not have exactly two channels feeds channel 0 to both sides.
    Sources sources{input.channel(0), input.channel(input.channelCount() == mainChannels ? 1 : 0)};
    if (!component_->hasSideChain()) return sources;

    const auto& buses = inputBlocks().blocks;
    // Without exactly two buses, or in WaveLab, the main input also serves as the side chain.
    const AB::AudioBlock& sideChain = buses.size() == 2 && !hostIsWaveLab_ ? *buses[1] : input;
    const auto left = connectedChannel(sideChain, 0);
    const auto right = connectedChannel(sideChain, 1);
    sources[mainChannels] = left;
    // A side chain with only its left side connected is used as mono; with neither side, both stay
    // empty and become silence.
    sources[mainChannels + 1] = right.empty() ? left : right;
    return sources;
}

void AudioClass::applyEventsDueAt(std::uint32_t frame) {
    // Events of other kinds are taken from the queue as well, and dropped.
    while (const auto event = owner()->events().fetchAt(frame))
        if (const auto* change = std::get_if<AB::ParameterChange>(&event->content))
            setParameter(change->index, change->value, AB::ParameterSource::AudioThread);
}

void AudioClass::processSubBlock(const Sources& sources, AB::AudioBlock& output, std::uint32_t start,
                                 std::uint32_t frames) {
    std::array<float*, maxChannels> channels{};
    const std::size_t channelCount = component_->hasSideChain() ? maxChannels : mainChannels;
    for (std::size_t i = 0; i < channelCount; ++i) {
        channels[i] = scratch_[i].data();
        if (sources[i].empty()) {
            std::fill_n(channels[i], frames, 0.0f);
        } else {
            // The piece's inputs are all copied before its output is written, so the two may share
            // a buffer. A piece has at most 128 frames, which is what one scratch channel holds.
            std::copy_n(&sources[i][start], frames, channels[i]);
        }
    }

    COMP::IComponentAudio& audio = *component_->audio();
    audio.process(static_cast<int>(frames), {channels.data(), channelCount});
    controlBlockFill_ = (controlBlockFill_ + frames) % controlBlockSize;
    if (controlBlockFill_ == 0) audio.controlTick();

    // A mono output gets the left channel; the side chain's channels are not written back.
    for (std::uint32_t i = 0; i < mainChannels && i < output.channelCount(); ++i)
        std::copy_n(channels[i], frames, &output.writableChannel(i)[start]);
}

} // namespace QV::FXF::APP
