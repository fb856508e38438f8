/*
 * Judges by ear, so to speak, whether an instance still plays right after what a test did to it.
 * playsNormally turns the controls to a plain echo, hands the resulting chunk to a new instance,
 * and compares the levels at which both answer the same tone. The remaining functions are the
 * steps that tests share: setting a parameter through its text, playing a block, and bounding its
 * peak.
 */
#include "Validation.h"

#include <cmath>

namespace QV::TEST {
namespace {

constexpr float unityGain = 0.7624f;

void choosePlainEcho(InstalledPlugIn& plugIn) {
    constexpr std::pair<std::string_view, float> plainEcho[] = {
        {"Time Mode", 1},  {"Delay Time", 0.01f}, {"Mix", 1},    {"Feedback", 0}, {"In", unityGain}, {"Out", unityGain},
        {"Saturation", 0}, {"LoCut", 0},          {"HiCut", 1},  {"Quality", 1},  {"Amount", 0.25f}, {"Size", 0},
        {"Depth", 0},      {"Ph Fbk", 0},         {"Cutoff", 1}, {"Flt Mode", 0}, {"Resonance", 0}};

    plugIn.chunk();
    // Names are looked up afresh for each entry. One that no parameter bears at the moment is
    // passed over without a failure.
    for (const auto& [name, value] : plainEcho)
        for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index)
            if (plugIn.text(HOST::Opcode::GetParameterName, index) == name) plugIn.setParameter(index, value);
    plugIn.time().tempo = 120;
    plugIn.time().position = 0;
}

/// Of the answer to an eighth of a second of a tone.
double echoLevel(HOST::Instance& plugIn) {
    const double rate = plugIn.time().sampleRate;
    // An eighth of a second holds 400 / 8 = 50 whole periods, so no cut period skews the level.
    return rmsOf(playBlock(plugIn, sine(400, rate, static_cast<std::size_t>(rate / 8), 0.25)));
}

} // namespace

void Modes::applyTo(const InstalledPlugIn& plugIn) const {
    setAtOnce(plugIn, "Mode", mode);
    setAtOnce(plugIn, "Stereo Mode", stereoMode);
    setAtOnce(plugIn, "Modulation", modulation);
}

void setAtOnce(const InstalledPlugIn& plugIn, std::string_view name, float value) {
    std::string text = testing::PrintToString(value);
    EXPECT_TRUE(plugIn.dispatch(HOST::Opcode::SetParameterFromText, plugIn.parameterIndex(name), 0, text.data()));
}

Signal playBlock(HOST::Instance& plugIn, const Signal& input) {
    Signal buffer = input;
    buffer.insert(buffer.end(), input.begin(), input.end());
    // Taken after the insert, which may move the buffer. With 256 samples of input, the right side
    // starts at 256 and the answer holds 512.
    const std::array channels{buffer.data(), buffer.data() + input.size()};
    plugIn.process(channels, channels, input.size());
    return buffer;
}

testing::AssertionResult isSound(const Signal& output) {
    constexpr double loudest = 100;
    const double peak = peakOf(output);
    return peak < loudest ? testing::AssertionSuccess() : testing::AssertionFailure() << "The peak is " << peak;
}

testing::AssertionResult playsNormally(InstalledPlugIn& plugIn) {
    constexpr int settlingRounds = 3;
    constexpr int patienceRounds = 80;
    constexpr double tolerance = 0.05;

    choosePlainEcho(plugIn);
    InstalledPlugIn reference;
    if (reference.setChunk(plugIn.chunk()) == 0) return testing::AssertionFailure() << "Its state cannot be loaded";
    // Only the reference is resumed here; the caller must already have the plug-in running.
    reference.resume(static_cast<float>(plugIn.time().sampleRate));
    double expected = 0;
    for (int round = 0; round < settlingRounds; ++round)
        expected = echoLevel(reference);
    if (!(expected > 0.02)) return testing::AssertionFailure() << "A new instance has the level " << expected;

    double level = 0;
    for (int round = 0, matches = 0; round < patienceRounds; ++round) {
        level = echoLevel(plugIn);
        if (!std::isfinite(level)) break;
        // Two matches in a row are needed, since a level that is still moving can cross the
        // expected one by chance. With 0.1 expected, 0.096 counts and 0.094 starts again.
        matches = std::abs(level - expected) < tolerance * expected ? matches + 1 : 0;
        if (matches == 2) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "The level is " << level << " and not " << expected;
}

} // namespace QV::TEST
