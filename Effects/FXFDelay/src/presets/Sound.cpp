/*
 * Sets a delay component's controls from a sound written in display texts and units. Numbers go
 * through the inverse of a control's scale to reach a position in 0..1. Texts are found by asking
 * the control what it would show at each candidate position. Either way the position ends in
 * turn(), which checks the range before it sets the control. Modes come before the knobs whose
 * display depends on them.
 */
#include "fxfdelay/presets/Sound.h"

#include "dsp/tables/DbToGain.h"
#include "fxf/comp/Component.h"
#include "fxfdelay/comp/ParameterIds.h"

#include <fmt/core.h>

#include <cmath>
#include <stdexcept>

namespace QV::FXFDELAY::PRESETS {
namespace {

namespace Id = COMP::ParameterId;

// The knob's travel is split into this many equal stretches, one for each note.
constexpr int delayNoteCount = 8;
constexpr int rateNoteCount = 22;

/// Where a level control has this gain.
double levelFor(double gainDb) {
    const double gain = std::pow(10, gainDb / 20);
    double position = 0;
    // Bisection, which needs a taper that rises with position. Steps of 0.5, 0.25 and so on are
    // kept while the gain is not exceeded, and end within about a ten-millionth. For -2.5 dB the
    // target gain is about 0.75.
    for (double step = 0.5; step > 1e-7; step /= 2)
        if (QV::DSP::gainTaper(static_cast<float>(position + step)) <= gain) position += step;
    return position;
}

/// Turns the controls until they show what is asked for: the display texts, read backwards.
class Panel {
public:
    explicit Panel(FXF::COMP::Component& delay) : audio_(*delay.audio()) {}

    void set(const Sound& sound) {
        setTime(sound.time);
        // Full travel is 120 %, so 84 % lands at 0.7.
        turn(Id::feedback, sound.feedbackPercent / 120);
        turn(Id::mix, sound.wetPercent / 100);
        select(Id::stereoMode, sound.stereoMode);
        // An output of 0 leaves the control untouched.
        if (sound.outputDb != 0) turn(Id::output, levelFor(sound.outputDb));
        // The type held by the variant picks the overload of set(), so a new style or modulation
        // needs an overload of its own.
        std::visit([this](const auto& style) { set(style); }, sound.style);
        std::visit([this](const auto& modulation) { set(modulation); }, sound.modulation);
    }

private:
    void set(const Modern& style) {
        select(Id::style, "Modern");
        turn(Id::saturation, style.saturation / 10);
        setCuts(Id::modernLowCut, style.lowCut, Id::modernHighCut, style.highCut);
    }

    void set(const Vintage& style) {
        select(Id::style, "Vintage");
        select(Id::quality, style.quality);
        setCuts(Id::vintageLowCut, style.lowCut, Id::vintageHighCut, style.highCut);
    }

    void set(const Diffusion& style) {
        select(Id::style, "Diffusion");
        turn(Id::diffusionAmount, style.amount / 100);
        // Sizes run from 1 to 10: a size of 5.5 sits at 0.5.
        turn(Id::diffusionSize, (style.size - 1) / 9);
        turn(Id::diffusionMovement, style.movement / 10);
    }

    void set(std::monostate) { select(Id::modulation, "Off"); }

    void set(const Phaser& phaser) {
        select(Id::modulation, "Phaser");
        turn(Id::phaserDepth, phaser.depth / 10);
        select(Id::phaserFeedback, std::to_string(phaser.feedback));
        setRate(Id::phaserSync, Id::phaserRate, phaser.rate);
    }

    void set(const Filter& filter) {
        // The knob spans ten octaves, with the D sharp above 440 Hz in its middle.
        constexpr double middleHz = 622.254;
        select(Id::modulation, "Filter");
        select(Id::filterMode, filter.mode);
        // An octave is a tenth of the travel, so about 1244.5 Hz sits at 0.6.
        turn(Id::filterCutoff, 0.5 + std::log2(filter.cutoffHz / middleHz) / 10);
        select(Id::filterResonance, filter.resonance);
        turn(Id::filterDepth, filter.depth / 10);
        setRate(Id::filterSync, Id::filterRate, filter.rate);
    }

    void setTime(const Timing& time) {
        if (const auto* note = std::get_if<std::string_view>(&time)) {
            // The mode has to be set first, because turnToNote() compares against texts that the
            // delay time shows in that mode. "1/8." selects Dotted, "1/4T" Triplets and "1/4"
            // Straight.
            select(Id::timeMode, note->ends_with('.') ? "Dotted" : note->ends_with('T') ? "Triplets" : "Straight");
            turnToNote(Id::delayTime, delayNoteCount, *note);
        } else {
            select(Id::timeMode, "ms");
            turn(Id::delayTime, std::get<double>(time) / 2000);
        }
    }

    void setRate(std::string_view sync, std::string_view rate, const Timing& timing) {
        const auto* note = std::get_if<std::string_view>(&timing);
        turn(sync, note ? 1 : 0);
        // The free rate is logarithmic from 0.1 to 10 Hz, with 1 Hz at 0.5. Sync is already set,
        // so notes can be matched by their text.
        note ? turnToNote(rate, rateNoteCount, *note) : turn(rate, (std::log10(std::get<double>(timing)) + 1) / 2);
    }

    void setCuts(std::string_view lowCut, CutoffHz lowHz, std::string_view highCut, CutoffHz highHz) {
        // The low cut is logarithmic from 10 to 1000 Hz, with 100 Hz at 0.5. The high cut is
        // linear from 200 to 20000 Hz, with 10100 Hz at 0.5. Without a value, each goes to its
        // outer end stop.
        turn(lowCut, lowHz ? (std::log10(*lowHz) - 1) / 2 : 0);
        turn(highCut, highHz ? (*highHz - 200) / 19800 : 1);
    }

    /// A selector's choices run from one end stop to the other.
    void select(std::string_view id, std::string_view text) {
        const int count = control(id).numValues();
        // Three choices lie at 0, 0.5 and 1. The 1.0 keeps the division from being done in
        // integers.
        turnTo(id, text, count, [=](int step) { return step / (count - 1.0); });
    }

    /// The middle of a note's stretch of the knob is safe from rounding.
    void turnToNote(std::string_view id, int count, std::string_view text) {
        // With 8 notes the first is tried at 0.0625, the second at 0.1875.
        turnTo(id, text, count, [=](int step) { return (step + 0.5) / count; });
    }

    void turnTo(std::string_view id, std::string_view text, int count, auto positionOf) {
        // The text must match exactly, and the first match wins. The control is set only once a
        // match is found.
        for (int step = 0; step < count; ++step)
            if (control(id).displayText(static_cast<float>(positionOf(step))) == text)
                return turn(id, positionOf(step));
        throw std::invalid_argument(fmt::format("{} has no setting \"{}\"", control(id).name(), text));
    }

    void turn(std::string_view id, double position) {
        // Written as a negated test so that NaN, as from the logarithm of a negative frequency, is
        // refused too.
        if (!(position >= 0 && position <= 1))
            throw std::invalid_argument(fmt::format("{} is out of range", control(id).name()));
        control(id).setValue(position, FXF::COMP::ChangeSource::State);
    }

    // The result is dereferenced unchecked, so each id used here must exist in the component.
    FXF::COMP::ParameterBase& control(std::string_view id) const { return *audio_.findParameter(id); }

    FXF::COMP::IComponentAudio& audio_;
};

} // namespace

void dialIn(const Sound& sound, FXF::COMP::Component& delay) {
    // A throw partway leaves the controls turned so far in their new positions.
    Panel(delay).set(sound);
}

} // namespace QV::FXFDELAY::PRESETS
