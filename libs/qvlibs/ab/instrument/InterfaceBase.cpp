/*
 * Sets up the instrument, its channel blocks and its sample rate before audio runs, and answers
 * vendor properties. Opening reads the pins, builds matching block lists for host and instrument,
 * sizes them for the negotiated rate, then activates the instrument and marks the interface ready.
 * Rate changes and closing take the state lock and clear the ready flag, the two things by which
 * the audio thread decides between processing and silence. Block sizes and latency both derive
 * from the pair of host rate and internal rate, so a change to either must go through
 * configureBlockLists again.
 */
#include "ab/instrument/InterfaceBase.h"

#include <algorithm>
#include <cmath>

namespace QV::AB {
namespace {

using PinQuery = bool (IInstrument::*)(std::int32_t, PinInfo&);

struct Fraction {
    std::uint32_t numerator;
    std::uint32_t denominator;
};

/// Multiples of the host's rate in order of preference: itself, the lower ones, the higher ones.
constexpr Fraction rateFractions[] = {{1, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 3}, {1, 4},
                                      {2, 1}, {3, 2}, {4, 3}, {3, 1}, {4, 1}};
constexpr std::uint32_t fallbackRates[] = {44100, 48000};

/// Asks for pins until they cover the channels, or the instrument has no more.
std::vector<PinInfo> queryPins(IInstrument& instrument, PinQuery query, std::uint32_t channelCount) {
    std::vector<PinInfo> pins;
    for (std::uint32_t covered = 0; covered < channelCount; covered += channelCountOf(pins.back().layoutCode)) {
        PinInfo pin;
        if (!(instrument.*query)(static_cast<std::int32_t>(pins.size()), pin)) break;
        if (pin.layoutCode == ChannelLayout::None) break;
        pins.push_back(std::move(pin));
    }
    return pins;
}

/// One block per pin. The last is cut to the channels that the host has.
AudioBlockList buildBlocks(const std::vector<PinInfo>& pins, std::uint32_t channelCount) {
    AudioBlockList list;
    for (const PinInfo& pin : pins) {
        const std::uint32_t wanted = channelCountOf(pin.layoutCode);
        // With three host channels and pins of two and two, the blocks get two and one. The
        // shortened one takes the layout for one channel, as the pin's own would promise two. The
        // minimum also keeps the subtraction below from wrapping.
        const std::uint32_t channels = std::min(wanted, channelCount);
        channelCount -= channels;

        AudioBlock& block = *list.blocks.emplace_back(std::make_unique<AudioBlock>());
        block.allocate(channels, 0);
        block.setLayoutCode(channels == wanted ? pin.layoutCode : layoutFor(channels));
    }
    return list;
}

/// Switches off every channel beyond a block's own, and leaves it empty with room for `capacity` frames.
void prepareBlocks(AudioBlockList& list, std::uint32_t capacity) {
    for (const auto& block : list.blocks) {
        block->allocate(block->channelCount(), capacity);
        block->resize(block->channelCount(), 0);
        block->setSilent(false);
        // For two channels the mask is 0xFFFFFFFC, so bits 0 and 1 stay clear for the channels
        // that exist.
        block->setChannelMask(~std::uint32_t{0} << block->channelCount());
    }
    list.frames = list.allocatedFrames = 0;
}

/// Each 8-byte group is chained from a fixed key, so that a host can tell that the plug-in knows it.
bool answerHandshake(void* data) {
    constexpr std::array<std::uint8_t, 8> key{0x51, 0x76, 0x9D, 0x3B, 0xE4, 0x27, 0xC8, 0x6F};
    // The version has to be checked first, because the loop rewrites it in place along with the
    // challenge.
    if (!data || static_cast<const HandshakeRecord*>(data)->version != HandshakeRecord::knownVersion) return false;

    const std::span bytes(static_cast<std::uint8_t*>(data), sizeof(HandshakeRecord));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte eight places back is already an answer, so each group depends on the one before
        // it. The first group has none and adds 0.
        const std::uint8_t chained = i < key.size() ? 0 : bytes[i - key.size()];
        bytes[i] = static_cast<std::uint8_t>((bytes[i] ^ key[i % key.size()]) + chained);
    }
    return true;
}

bool answerDisplayRequest(IInstrument* instrument, const ParameterDisplayRequest* request) {
    if (!instrument || !request || !request->text || request->capacity == 0) return false;
    const auto text = instrument->getParameterDisplay(request->index, request->value);
    // The extra character is the terminator. With room for four, "12.5" is copied without it; with
    // five it fits. Nothing is written when the instrument has no text.
    if (text) std::copy_n(text->c_str(), std::min<std::uint64_t>(text->size() + 1, request->capacity), request->text);
    return text.has_value();
}

} // namespace

InterfaceBase::InterfaceBase(std::uint32_t numInputs, std::uint32_t numOutputs)
    : inputs_{numInputs}, outputs_{numOutputs}, clock_(*this, TransportInfo::defaultTempo) {}

InterfaceBase::~InterfaceBase() {
    // The derived part is already destroyed here, so an override of close can no longer run. After
    // an explicit close this finds no instrument and returns.
    InterfaceBase::close();
}

bool InterfaceBase::open() {
    if (!instrument_ || !instrument_->open()) return false;
    updatePinCache();
    buildBlockLists();
    configureBlockLists();
    instrument_->setSampleRate(internalRate());
    instrument_->activate();
    // Set last, so that a block arriving during the setup is silent instead of meeting half-built
    // blocks.
    ready_ = true;
    return true;
}

void InterfaceBase::close() {
    // Cleared before waiting for the lock, so blocks that start in the meantime turn silent at
    // once. The lock then waits for one already running, which still uses the instrument.
    ready_ = false;
    const auto lock = lockState();
    if (!instrument_) return;

    instrument_->close();
    // Changes still posted for a next block are taken and dropped, as there is no instrument left
    // to get them.
    events_.takePosted([](const ParameterChange&) {});
    events_.clear();
    instrument_.reset();
}

void InterfaceBase::updatePinCache() {
    inputs_.pins = queryPins(*instrument_, &IInstrument::getInputPinInfo, numInputs());
    outputs_.pins = queryPins(*instrument_, &IInstrument::getOutputPinInfo, numOutputs());
}

AudioBlockList InterfaceBase::buildInputBlocks() const {
    return buildBlocks(inputs_.pins, numInputs());
}

AudioBlockList InterfaceBase::buildOutputBlocks() const {
    return buildBlocks(outputs_.pins, numOutputs());
}

// Builds each direction twice, because a list owns its blocks and cannot be shared. Both sides get
// the same shape, which lets the resamplers convert between them.
void InterfaceBase::buildBlockLists() {
    inputs_.hostBlocks = buildInputBlocks();
    outputs_.hostBlocks = buildOutputBlocks();
    instrument_->inputBlocks() = buildInputBlocks();
    instrument_->outputBlocks() = buildOutputBlocks();
}

// Reads the rates already stored, so setSampleRate assigns them before calling this. The host's
// lists get no storage of their own, since each block wraps the host's buffers.
void InterfaceBase::configureBlockLists() {
    if (resampling()) {
        const auto host = static_cast<float>(hostRate_);
        const auto internal = static_cast<float>(internalRate());
        inputs_.resampler.setup(host, internal, numInputs(), ResamplerQuality::High);
        outputs_.resampler.setup(internal, host, numOutputs(), ResamplerQuality::High);
    }

    // Without resampling the instrument works in the host's buffers; with it, in one second of its own.
    const std::uint32_t capacity = resampling() ? internalRate() : 0;
    prepareBlocks(instrument_->inputBlocks(), capacity);
    prepareBlocks(instrument_->outputBlocks(), capacity);
    prepareBlocks(inputs_.hostBlocks, 0);
    prepareBlocks(outputs_.hostBlocks, 0);
    clock_.onSampleRateChanged();
}

void InterfaceBase::setSampleRate(std::uint32_t rate) {
    if (rate == 0 || !instrument_) return;

    auto lock = lockState();
    ready_ = false;
    const std::int32_t latencyBefore = getLatencyWithResampler();
    const auto ratio = negotiateRate(rate);
    // The old rates stay stored, but the interface is no longer ready, so blocks are silent until
    // a later call finds a ratio.
    if (!ratio) return;

    hostRate_ = rate;
    ratio_ = *ratio;
    configureBlockLists();
    instrument_->setSampleRate(internalRate());
    const bool latencyDiffers = getLatencyWithResampler() != latencyBefore;
    ready_ = true;
    // Released before the host is told, since it may respond by calling back in or by running a
    // block, which would be silent under the lock.
    lock.unlock();

    if (latencyDiffers) latencyChanged();
}

std::optional<InterfaceBase::RateRatio> InterfaceBase::findRatio(std::uint32_t rate) const {
    for (const auto [numerator, denominator] : rateFractions) {
        // Multiplying first keeps the fraction: 44100 * 2 / 3 is 29400, while 2 / 3 alone would be
        // 0. Very low rates can still round down to 0, which is skipped.
        const std::uint32_t candidate = rate * numerator / denominator;
        if (candidate != 0 && instrument_ && instrument_->supportsSampleRate(candidate))
            return RateRatio{candidate, numerator, denominator};
    }
    return std::nullopt;
}

// An instrument that runs at 44100 alone matches no multiple of 48000, so the first fallback gives
// it 44100. The fraction returned is then relative to the fallback, not to the host's rate.
std::optional<InterfaceBase::RateRatio> InterfaceBase::negotiateRate(std::uint32_t rate) const {
    auto ratio = findRatio(rate);
    for (const std::uint32_t fallback : fallbackRates)
        if (!ratio) ratio = findRatio(fallback);
    return ratio;
}

// Asked twice in a resampled block, for the events and for the block sizes. Both come before the
// input resampler moves on, so that the two counts agree.
std::uint32_t InterfaceBase::internalFramesFor(std::uint32_t hostFrames) const {
    return resampling() ? inputs_.resampler.outputFramesFor(hostFrames) : hostFrames;
}

std::int32_t InterfaceBase::getLatencyWithResampler() const {
    if (!instrument_) return 0;
    // At a host rate of 96000 and an internal rate of 48000, 100 frames of the instrument's
    // latency count as 200.
    const float hostFramesPerFrame = static_cast<float>(hostRate_) / static_cast<float>(internalRate());
    const auto own = std::lround(hostFramesPerFrame * static_cast<float>(instrument_->getLatency()));
    // With inputs the signal is converted on the way in and out; without them, on the way out
    // alone.
    const std::int32_t conversions = !resampling() ? 0 : numInputs() > 0 ? 2 : 1;
    return static_cast<std::int32_t>(own) + conversions * inputs_.resampler.latency();
}

// Takes no lock itself, although blocks use the same resamplers under the state lock.
void InterfaceBase::resetResamplers() {
    inputs_.resampler.reset();
    outputs_.resampler.reset();
}

std::optional<VendorPropertyInfo> InterfaceBase::getVendorPropertyInfo(VendorProperty id) {
    switch (id) {
    case VendorProperty::Presence: return VendorPropertyInfo{0};
    case VendorProperty::Handshake: return VendorPropertyInfo{sizeof(HandshakeRecord)};
    case VendorProperty::ParameterDisplay: return VendorPropertyInfo{sizeof(ParameterDisplayRequest)};
    default: return std::nullopt;
    }
}

bool InterfaceBase::getVendorProperty(VendorProperty id, void* data) {
    switch (id) {
    case VendorProperty::Presence: return true;
    // Rewrites the caller's record in place, while a display request is left as it is and its text
    // goes where its pointer leads.
    case VendorProperty::Handshake: return answerHandshake(data);
    case VendorProperty::ParameterDisplay:
        return answerDisplayRequest(instrument(), static_cast<const ParameterDisplayRequest*>(data));
    default: return false;
    }
}

bool InterfaceBase::setVendorProperty(VendorProperty id, void* data, std::uint64_t size) {
    return id == VendorProperty::Handshake && size == 0 && answerHandshake(data);
}

} // namespace QV::AB
