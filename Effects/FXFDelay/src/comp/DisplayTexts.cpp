/*
 * Turns parameter values in 0..1 into the texts shown for them. Most formatters need the value
 * alone: selectors pick a name from a table through nameOfStep, and the others scale the value and
 * print it with its unit. The delay time and the two rates also look up a second parameter through
 * the component, and leave the text as they found it when that lookup fails.
 */
#include "fxfdelay/comp/DisplayTexts.h"

#include "dsp/delay/DelayModes.h"
#include "dsp/modulation/SyncHelper.h"
#include "dsp/tables/DbToGain.h"
#include "fxf/comp/Component.h"
#include "fxfdelay/Choices.h"
#include "fxfdelay/comp/ParameterIds.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace QV::FXFDELAY::COMP {

namespace {

using FXF::COMP::Component;

// The order is that of the StereoMode enumerators, since the step number serves as the index.
constexpr std::array stereoModeNames{"Normal", "Wide", "Ping Pong"};
constexpr std::array timeModeNames{"Straight", "Dotted", "Triplets", "ms"};
// In the order of the Style enumerators, for the same reason.
constexpr std::array styleNames{"Modern", "Vintage", "Diffusion"};
constexpr std::array qualityNames{"Crunch", "Low", "Medium", "High"};
constexpr std::array modulationNames{"Off", "Phaser", "Filter"};
constexpr std::array phaserFeedbackNames{"0", "1", "2", "3", "4", "5"};
constexpr std::array filterModeNames{"LP", "HP", "Notch"};
constexpr std::array resonanceNames{"Low", "Medium", "High"};
// From the shortest note to the longest, so that a higher value means a longer delay.
constexpr std::array noteNames{"1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1"};

// Divides 0..1 into as many equal steps as there are names: with three, 0.5 falls in the middle
// step and gives the second name. Values above 1 count as 1, the last name.
template <std::size_t count>
const char* nameOfStep(const std::array<const char*, count>& names, float value) {
    // Written as a negation so that NaN, which fails every comparison, ends here too and is never
    // converted to an index.
    if (!(value >= 0)) return "Error";
    return names[static_cast<std::size_t>(QV::DSP::stepOf(std::min(value, 1.0f), count))];
}

// Empty when there is no component, when it has no audio part, or when the identifier is not
// found.
std::optional<float> valueOf(const Component* component, std::string_view identifier) {
    const auto* parameter = component && component->audio() ? component->audio()->findParameter(identifier) : nullptr;
    return parameter ? std::optional(parameter->getNormalizedValue()) : std::nullopt;
}

/// The core's own helper belongs to the DSP side, so the text comes from one that is set up alike.
void formatRate(float value, std::string& text, std::optional<float> sync) {
    if (!sync) return;
    QV::DSP::SyncHelper helper;
    helper.setSync(isSyncOn(*sync));
    text = value == 1 ? "10.0 Hz" : helper.formatNoteValue(value);
}

} // namespace

// A gain below 0.00001, that is -100 dB, counts as silence, which also keeps zero away from the
// logarithm. A gain of 0.5 gives "-6.0dB".
void formatLevel(float value, std::string& text, const Component*) {
    constexpr float silence = 0.00001f;
    const float gain = QV::DSP::gainTaper(value);
    text = gain < silence ? "-Inf dB" : fmt::format("{:3.1f}dB", 20 * std::log10(gain));
}

// The second figure is the value itself and the first is what remains: 0.25 reads as 75% / 25%.
void formatMix(float value, std::string& text, const Component*) {
    text = fmt::format("{:3.0f}% / {:3.0f}%", (1.0 - value) * 100, value * 100.0);
}

// The scale goes beyond 100: 0.5 reads "60.0 %" and the top is "120.0 %".
void formatFeedback(float value, std::string& text, const Component*) {
    text = fmt::format("{:3.1f} %", value * 120);
}

void formatStereoMode(float value, std::string& text, const Component*) {
    text = nameOfStep(stereoModeNames, value);
}

void formatTimeMode(float value, std::string& text, const Component*) {
    text = nameOfStep(timeModeNames, value);
}

// Both arguments are normalised values. In the free mode 0.25 reads as 500 ms; in the others the
// value picks a note, with "." added for dotted and "T" for triplets, as in "1/8T".
std::string formatDelayTime(float timeMode, float value) {
    // Checked here because nameOfStep would take a value above 1 for the longest note.
    const std::string note = value > 1 ? "Error" : nameOfStep(noteNames, value);
    switch (QV::DSP::timeModeOf(timeMode)) {
    case QV::DSP::TimeMode::Free: return fmt::format("{:4.0f} ms", value * 2000);
    case QV::DSP::TimeMode::Dotted: return note + ".";
    case QV::DSP::TimeMode::Triplet: return note + "T";
    case QV::DSP::TimeMode::Straight: break;
    }
    return note;
}

void formatDelayTimeParameter(float value, std::string& text, const Component* component) {
    if (const auto timeMode = valueOf(component, ParameterId::timeMode)) text = formatDelayTime(*timeMode, value);
}

void formatStyle(float value, std::string& text, const Component*) {
    text = nameOfStep(styleNames, value);
}

void formatSaturation(float value, std::string& text, const Component*) {
    text = value == 0 ? "Off" : fmt::format("{:2.2f}", value * 10);
}

// The scale is logarithmic, from 10 Hz to 1000 Hz, with 0.5 at 100 Hz. Exactly 0 reads "Off" in
// place of 10 Hz.
void formatLowCut(float value, std::string& text, const Component*) {
    text = value == 0 ? "Off" : fmt::format("{:4.0f} Hz", std::pow(10.0, 2.0 * value + 1));
}

// Unlike the low cut this scale is linear, from 200 Hz up, so 0.5 is 10100 Hz. It is the top end,
// exactly 1, that reads "Off".
void formatHighCut(float value, std::string& text, const Component*) {
    text = value == 1 ? "Off" : fmt::format("{:4.0f} Hz", value * 19800.0 + 200);
}

void formatQuality(float value, std::string& text, const Component*) {
    text = nameOfStep(qualityNames, value);
}

void formatAmount(float value, std::string& text, const Component*) {
    text = fmt::format("{:4.1f} %", value * 100);
}

void formatSize(float value, std::string& text, const Component*) {
    text = fmt::format("{:2.2f}", value * 9 + 1);
}

void formatTenths(float value, std::string& text, const Component*) {
    text = fmt::format("{:2.2f}", value * 10);
}

void formatModulation(float value, std::string& text, const Component*) {
    text = nameOfStep(modulationNames, value);
}

void formatPhaserFeedback(float value, std::string& text, const Component*) {
    text = nameOfStep(phaserFeedbackNames, value);
}

void formatOnOff(float value, std::string& text, const Component*) {
    text = value >= 0.5f ? "On" : "Off";
}

// The text depends on the phaser's own Sync, which is looked up at each call. It can therefore
// change while the rate stays put, and FXFDelayAU requests a host update when Sync changes.
void formatPhaserRate(float value, std::string& text, const Component* component) {
    formatRate(value, text, valueOf(component, ParameterId::phaserSync));
}

void formatFilterRate(float value, std::string& text, const Component* component) {
    formatRate(value, text, valueOf(component, ParameterId::filterSync));
}

void formatCutoff(float value, std::string& text, const Component*) {
    // The table of powers of two has 60 entries to the octave; the knob spans ten octaves from 19.4 Hz.
    constexpr float lowestPosition = 1456.881591796875f;
    // Ten octaves of 60 entries each. A value of 0.5 lies 300 entries, or five octaves, above the
    // lowest, at about 620 Hz.
    constexpr float positionRange = 600;
    text = fmt::format("{:3.0f} Hz", QV::DSP::gainAtTablePosition(value * positionRange + lowestPosition));
}

void formatFilterMode(float value, std::string& text, const Component*) {
    text = nameOfStep(filterModeNames, value);
}

void formatResonance(float value, std::string& text, const Component*) {
    text = nameOfStep(resonanceNames, value);
}

void formatDash(float, std::string& text, const Component*) {
    text = "-";
}

void formatPlain(float value, std::string& text, const Component*) {
    text = fmt::format("{:3.2f}", value);
}

} // namespace QV::FXFDELAY::COMP
