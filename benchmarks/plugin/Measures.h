#pragma once

#include "host/Instance.h"

#include <variant>

/// What a VST 2 plug-in with two inputs and two outputs costs its host, at 48 kHz and with noise to play. Times are
/// CPU time, the kernel's share included, so they hold on a busy machine.
namespace QV::TEST {

inline constexpr float sampleRate = 48000;
inline constexpr std::size_t blockFrames = 128;

struct Setting {
    std::variant<std::int32_t, std::string> parameter; ///< its index or its name
    float value = 0;
};

/// Applied in order, since one parameter may decide what another means.
using Settings = std::vector<Setting>;

/// A plug-in, and how to set it up.
struct Subject {
    HOST::Entry entry;
    Settings settings{};
};

struct FrameCost {
    double ns = 0;
    double yardstickNs = 0;
    double ratio = 0;
};

/// The two play in turns, so that whatever else the machine does slows both alike.
FrameCost measureFrameCost(const Subject& subject, const Subject& yardstick);

struct InstanceCost {
    double creationMs = 0; ///< until it is ready to play
    double memoryMiB = 0;  ///< resident, after it has played
};

/// Of an instance beside others. Each is taken through the `switches`, so that all the memory they need counts.
InstanceCost measureFurtherInstance(const Subject& subject, const std::vector<Settings>& switches);

/// The slowest block of a new instance that is taken through the `switches` and once suspended, as a share of the time
/// that a block lasts.
double measureSlowestBlock(const Subject& subject, const std::vector<Settings>& switches);

double measureSaveAndLoadMs(const Subject& subject);

} // namespace QV::TEST
