#include "fxfdelay/presets/FactorySounds.h"

namespace QV::FXFDELAY::PRESETS {
namespace {

constexpr Timing ms(double time) {
    return time;
}

constexpr Timing hz(double rate) {
    return rate;
}

// Projects refer to these presets by name, and hosts by position. They are voiced for an insert: the dry signal
// leads, and the echoes stay out of the bass. Synced rates keep to notes that most tempos can reach. The filter lies
// inside the feedback loop, so a resonant one on a short time whistles unless the feedback is low.
//
// clang-format off
constexpr Sound sounds[]{
    // name, time, feedback %, wet %, stereo mode,
    //     style,
    //     modulation, output dB

    // The controls' defaults.
    {"INIT - Vantrel", ms(500), 0, 50, "Normal",
        Modern{}},

    // Murky repeats that sink away behind a lead.
    {"Vintage Darkness", ms(420), 68, 42, "Normal",
        Vintage{.quality = "Low", .lowCut = 110, .highCut = 1900}},

    // Short, smeared repeats near the brink of feedback, pulled through a slow sweep.
    {"Wormhole", ms(145), 84, 42, "Wide",
        Diffusion{.amount = 45, .size = 4, .movement = 9},
        Phaser{.depth = 9, .feedback = 4, .rate = hz(0.13)}, -2.5},

    // Clean quarters from side to side.
    {"Classic Ping Pong", "1/4", 50, 35, "Ping Pong",
        Modern{.lowCut = 120, .highCut = 9000}},

    // Driven, mid-heavy eighths for shouts and ad-libs.
    {"Boyz", "1/8", 38, 34, "Ping Pong",
        Modern{.saturation = 7, .lowCut = 450, .highCut = 3600}},

    // Far-off, glassy signals that circle slowly.
    {"Sigma Draconis", "1/2.", 50, 46, "Ping Pong",
        Diffusion{.amount = 70, .size = 9, .movement = 6},
        Filter{.mode = "HP", .cutoffHz = 480, .resonance = "Medium", .depth = 3, .rate = hz(0.11)}},

    // Tucked under a voice: no boom, no sibilance.
    {"Warm Voc Delay", "1/4", 32, 24, "Wide",
        Modern{.saturation = 3, .lowCut = 220, .highCut = 4200}},

    // Gritty dotted sixteenths that chase the note, with a growl on every half bar.
    {"Hunter", "1/16.", 70, 42, "Ping Pong",
        Vintage{.quality = "Medium", .lowCut = 160},
        Filter{.mode = "LP", .cutoffHz = 1700, .resonance = "Medium", .depth = 3.5, .rate = "1/2"}},

    // Turns held chords into a slowly turning pad.
    {"Padphaser", "1/4.", 74, 50, "Wide",
        Diffusion{.amount = 80, .size = 6.5, .movement = 4},
        Phaser{.depth = 8, .feedback = 3, .rate = "2/1"}},

    // The dotted eighth that makes picked eighths gallop.
    {"Prime Mover", "1/8.", 42, 44, "Normal",
        Modern{.saturation = 2, .lowCut = 90, .highCut = 7500}},

    // One quick, spread repeat for guitars and vocals.
    {"Wide Slap-Back", ms(96), 10, 36, "Wide",
        Vintage{.quality = "High", .lowCut = 130, .highCut = 5500}},

    // Dotted eighths under a sweep that takes a bar.
    {"Dotted Phase", "1/8.", 60, 40, "Ping Pong",
        Modern{.lowCut = 140, .highCut = 12000},
        Phaser{.depth = 7.5, .feedback = 2, .rate = "1/1"}},

    // A hard-walled hall with a flutter in it.
    {"Gymnasius", ms(62), 52, 34, "Wide",
        Diffusion{.amount = 62, .size = 5, .movement = 1.5}},

    // A metallic comb near a low A, which talks on every beat.
    {"Resobot", ms(18), 84, 42, "Normal",
        Modern{.saturation = 4, .lowCut = 80},
        Filter{.mode = "LP", .cutoffHz = 3400, .resonance = "Low", .depth = 5, .rate = "1/4"}, -1},

    // A notch that rides up and down the repeats.
    {"Notchrider", "1/8", 68, 40, "Wide",
        Modern{.lowCut = 100},
        Filter{.mode = "Notch", .cutoffHz = 900, .resonance = "Low", .depth = 5.5, .rate = "1/1."}},

    // Plain eighths.
    {"Simplex", "1/8", 30, 28, "Normal",
        Modern{.lowCut = 60}},

    // Widens a mono source, with no echo to be heard.
    {"Stereo Ruler", ms(21), 0, 42, "Ping Pong",
        Modern{.lowCut = 180, .highCut = 14000}},

    // A message passed from one radio to the next.
    {"Relay", "1/4.", 74, 46, "Ping Pong",
        Vintage{.quality = "Crunch", .lowCut = 520, .highCut = 3200}},

    // Tiny, thin grains that fizz around the sound.
    {"Micronizer", "1/64T", 82, 44, "Ping Pong",
        Vintage{.quality = "Crunch", .lowCut = 700},
        Phaser{.depth = 5, .feedback = 1, .rate = hz(3.2)}},

    // Just a hint of motion, for keys and clean guitars.
    {"Mild Phaser", ms(310), 36, 32, "Normal",
        Vintage{.quality = "High", .lowCut = 90, .highCut = 8000},
        Phaser{.depth = 4.5, .feedback = 0, .rate = hz(0.35)}},

    // Each phrase comes back half a bar later, round and low.
    {"Deep Answer", "1/2", 24, 45, "Wide",
        Modern{.saturation = 5, .lowCut = 45, .highCut = 1100}},

    // A small room whose walls will not stand still.
    {"Weird Room", ms(34), 30, 40, "Ping Pong",
        Diffusion{.amount = 88, .size = 2, .movement = 10},
        Filter{.mode = "Notch", .cutoffHz = 1300, .resonance = "Medium", .depth = 4, .rate = hz(2.3)}, -2},

    // Dub repeats under a resonant sweep of two bars.
    {"Philta", "1/8.", 74, 45, "Normal",
        Modern{.saturation = 3.5, .lowCut = 120},
        Filter{.mode = "LP", .cutoffHz = 1400, .resonance = "High", .depth = 4.5, .rate = "2/1"}},

    // Long calls off rough, distant walls.
    {"Echo Canyon", ms(880), 56, 36, "Ping Pong",
        Diffusion{.amount = 28, .size = 7.5, .movement = 2},
        Filter{.mode = "LP", .cutoffHz = 4200, .resonance = "Low", .depth = 0.8, .rate = hz(0.1)}},

    // Quarter triplets that swirl against the beat.
    {"Trippy Triplets", "1/4T", 72, 43, "Ping Pong",
        Vintage{.quality = "Medium", .lowCut = 150, .highCut = 7000},
        Phaser{.depth = 9, .feedback = 5, .rate = "1/2."}},

    // Springy sixteenths that stretch the image.
    {"Stereoflex", "1/16", 48, 36, "Wide",
        Modern{.saturation = 1.5, .lowCut = 260},
        Phaser{.depth = 6, .feedback = 1, .rate = hz(0.9)}},

    // A gentle, dark halo.
    {"Soft Clouds", "1/4", 60, 36, "Wide",
        Diffusion{.amount = 90, .size = 6, .movement = 3},
        Filter{.mode = "LP", .cutoffHz = 2600, .resonance = "Low", .depth = 1.5, .rate = hz(0.16)}},

    // Sloshing, grimy and boxy.
    {"Dirty Oil Tank", ms(128), 86, 46, "Normal",
        Vintage{.quality = "Crunch", .lowCut = 190, .highCut = 2300},
        Phaser{.depth = 3.5, .feedback = 2, .rate = hz(4.6)}},

    // A wobble that never quite meets the beat.
    {"Wonky Filter", "1/8T", 62, 46, "Wide",
        Vintage{.quality = "Low", .lowCut = 100},
        Filter{.mode = "LP", .cutoffHz = 1100, .resonance = "High", .depth = 4, .rate = hz(3.7)}},

    // Sixteenths accented in threes: one stab becomes a pattern.
    {"Sequenced", "1/16", 86, 48, "Ping Pong",
        Modern{.saturation = 2.5, .highCut = 11000},
        Filter{.mode = "HP", .cutoffHz = 420, .resonance = "Medium", .depth = 4.5, .rate = "1/8."}},

    // Quarters from the room next door.
    {"Muffled Quarters", "1/4", 58, 44, "Normal",
        Vintage{.quality = "Medium", .lowCut = 70, .highCut = 850}},

    // A wide, bright wash that hangs in the air.
    {"Clouds", ms(640), 72, 50, "Wide",
        Diffusion{.amount = 100, .size = 10, .movement = 6.5}},
};
// clang-format on

} // namespace

std::span<const Sound> factorySounds() {
    return sounds;
}

} // namespace QV::FXFDELAY::PRESETS
