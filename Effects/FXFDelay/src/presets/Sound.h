#pragma once

#include <optional>
#include <string_view>
#include <variant>

namespace QV::FXF::COMP {
class Component;
}

/// A setting of the whole delay, in the words and units that its controls show.
namespace QV::FXFDELAY::PRESETS {

/// A note value such as "1/8." or "1/4T", or else a number: milliseconds for a time, hertz for a rate.
using Timing = std::variant<std::string_view, double>;

/// Nothing stands for "Off".
using CutoffHz = std::optional<double>;

struct Modern {
    double saturation = 0;
    CutoffHz lowCut{};
    CutoffHz highCut{};
};

struct Vintage {
    std::string_view quality;
    CutoffHz lowCut{};
    CutoffHz highCut{};
};

struct Diffusion {
    double amount;
    double size;
    double movement;
};

struct Phaser {
    double depth;
    int feedback;
    Timing rate;
};

struct Filter {
    std::string_view mode;
    double cutoffHz;
    std::string_view resonance;
    double depth;
    Timing rate;
};

struct Sound {
    std::string_view name;
    Timing time;
    double feedbackPercent;
    double wetPercent;
    std::string_view stereoMode;
    std::variant<Modern, Vintage, Diffusion> style;
    std::variant<std::monostate, Phaser, Filter> modulation{};
    double outputDb = 0;
};

/// Sets the controls of a fresh delay component; those that the sound does not use keep their defaults.
/// Throws `std::invalid_argument` for a text that a control never shows and for a number beyond its range.
void dialIn(const Sound& sound, FXF::COMP::Component& delay);

} // namespace QV::FXFDELAY::PRESETS
