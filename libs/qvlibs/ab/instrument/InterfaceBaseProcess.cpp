/*
 * Runs the audio thread's side of the interface, one host block at a time. A block first gathers
 * transport, host and posted events into the queue, then wraps the host's buffers and runs the
 * instrument directly or between two resamplers. Parameter changes left in the queue are applied
 * afterwards, and the outputs are finished and the load measured. The state lock is held from the
 * readiness check to the end, so rates, blocks and instrument stay put during a block.
 */
#include "ab/instrument/InterfaceBase.h"

#include "gp/runtime/AudioThread.h"
#include "gp/runtime/Clock.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace QV::AB {
namespace {

/// From nanoseconds per frame and frames per second to percent, with a tenth added for what is not measured.
constexpr float loadScale = 1.1e-7f;
// The two weights add up to 1, so a steady load settles at its own value. From 20, a block at 50
// gives 14 + 15 = 29.
constexpr float loadMemory = 0.7f;
constexpr float loadResponse = 0.3f;
constexpr float fullLoad = 100;

// Without channels a null array is fine, as for an instrument with no inputs.
bool areComplete(float* const* channels, std::uint32_t count) {
    return count == 0 || (channels && std::find(channels, channels + count, nullptr) == channels + count);
}

void writeSilence(std::span<float* const> channels, std::uint32_t frames) {
    for (float* channel : channels)
        if (channel) std::fill_n(channel, frames, 0.0f);
}

/// Gives each block the next of the host's channels, and answers those that are left over.
std::span<float* const> wrapBlocks(AudioBlockList& list, std::span<float* const> channels, std::uint32_t frames) {
    for (const auto& block : list.blocks) {
        const std::uint32_t count = block->channelCount();
        // Points the block at the host's memory without copying. The counts from buildBlocks add
        // up to no more than the host's channels, which keeps this within the span.
        block->wrap(channels.first(count), frames);
        channels = channels.subspan(count);
    }
    list.frames = list.allocatedFrames = frames;
    return channels;
}

void resizeBlocks(AudioBlockList& list, std::uint32_t frames) {
    for (const auto& block : list.blocks)
        block->resize(block->channelCount(), frames);
    list.frames = list.allocatedFrames = frames;
}

} // namespace

void InterfaceBase::addHostMidi(std::int32_t hostOffset, MidiMessage message) {
    constexpr double latest = std::numeric_limits<std::int32_t>::max();
    // At 48000 outside and 24000 inside, host offset 100 becomes 50. Clamping comes before the
    // cast, as a double beyond the integer's range must not be converted.
    const double offset = hostOffset * (static_cast<double>(internalRate()) / hostRate_);
    message.port = midiPort_;
    events_.addEvent({static_cast<std::int32_t>(std::clamp(offset, 0.0, latest)), message});
}

void InterfaceBase::process(float* const* inputs, float* const* outputs, std::uint32_t frames) {
    const std::span outputChannels(outputs, outputs ? numOutputs() : 0);
    const bool hasBuffers = areComplete(inputs, numInputs()) && areComplete(outputs, numOutputs());
    // Before the state is locked: the host is never called under a lock of ours, as it may take its time over an
    // answer, or cancel the thread inside it.
    const bool offline = isHostOffline();
    const TransportInfo time = getHostTime();
    const std::unique_lock stateLock(stateLock_, std::try_to_lock);
    if (!stateLock || !ready_ || !hasBuffers) return writeSilence(outputChannels, frames);

    // Stored only once the block is sure to run, so a switch that arrives during a silent block is
    // still noticed by the next one.
    if (std::exchange(offline_, offline) != offline) setOffline(offline);

    events_.beginBlock(internalFramesFor(frames));
    clock_.update(time, frames, false);
    clock_.buildTransportEvents(events_, eventMask_);
    collectHostEvents();

    // Changes posted during silent blocks are still waiting here. They carry no time of their own
    // and go to the start of the block.
    events_.takePosted([&](const ParameterChange& change) { events_.addEvent({0, change}); });

    processBlock({inputs, numInputs()}, outputChannels, frames);
}

void InterfaceBase::processBlock(std::span<float* const> inputs, std::span<float* const> outputs,
                                 std::uint32_t frames) {
    const GP::ScopedFloatingPointSetup floatingPoint;
    const std::int64_t start = GP::steadyNanoseconds();

    AudioBlockList& activeOutputs = resampling() ? outputs_.hostBlocks : instrument_->outputBlocks();
    wrapBlocks(resampling() ? inputs_.hostBlocks : instrument_->inputBlocks(), inputs, frames);
    const auto outputsWithoutPin = wrapBlocks(activeOutputs, outputs, frames);

    resampling() ? processResampled(frames) : instrument_->process();
    // Must come before the queue is cleared, which would lose the changes.
    applyUnfetchedChanges();
    events_.clear();

    for (const auto& block : activeOutputs.blocks) {
        if (clipOutputs_) block->clip();
        block->zeroSilentChannels();
    }
    writeSilence(outputsWithoutPin, frames);
    measureLoad(GP::steadyNanoseconds() - start, frames);
}

void InterfaceBase::processResampled(std::uint32_t hostFrames) {
    const std::uint32_t frames = internalFramesFor(hostFrames);
    resizeBlocks(instrument_->inputBlocks(), frames);
    resizeBlocks(instrument_->outputBlocks(), frames);

    if (inputs_.hostBlocks.blocks.empty()) {
        // No audio to convert, but the position still has to move, as the next block's frame count
        // comes from this resampler.
        inputs_.resampler.advance(hostFrames, frames);
    } else {
        inputs_.resampler.process(inputs_.hostBlocks, instrument_->inputBlocks(), hostFrames);
    }
    instrument_->process();
    outputs_.resampler.process(instrument_->outputBlocks(), outputs_.hostBlocks, frames);
}

void InterfaceBase::applyUnfetchedChanges() {
    // The largest position makes every remaining event due, whatever its offset. Those that are
    // not parameter changes are dropped.
    while (const auto event = events_.fetchAt(std::numeric_limits<std::uint32_t>::max()))
        if (const auto* change = std::get_if<ParameterChange>(&event->content))
            instrument_->setParameter(change->index, change->value, ParameterSource::AudioThread);
}

void InterfaceBase::measureLoad(std::int64_t elapsedNanoseconds, std::uint32_t frames) {
    if (elapsedNanoseconds <= 0 || frames == 0) return;
    const float factor = static_cast<float>(hostRate_) * loadScale;
    // 480 frames at 48000 last 10 ms, so 1 ms of work gives 11 percent. This value may pass 100;
    // the smoothed one is capped.
    cpuLoadInstant_ = static_cast<float>(elapsedNanoseconds) / static_cast<float>(frames) * factor;
    cpuLoad_ = std::min(loadMemory * cpuLoad_ + loadResponse * cpuLoadInstant_, fullLoad);
}

} // namespace QV::AB
