#pragma once

#include <filesystem>
#include <vector>

namespace QV::HOST {

struct StereoSound {
    int sampleRate = 0;
    std::vector<float> left{};
    std::vector<float> right{};
};

/// Reads any format that libsndfile knows; a mono file feeds both sides. Throws `std::runtime_error` with a message
/// for the user.
StereoSound readSound(const std::filesystem::path& path);

/// Writes a WAV file of 32-bit floats, so that nothing clips. Throws like `readSound`.
void writeSound(const std::filesystem::path& path, const StereoSound& sound);

} // namespace QV::HOST
