/*
 * Reads sound files into separate left and right channels and writes such a pair back as a stereo
 * WAV file, both through libsndfile, whose errors become exceptions that name the path.
 */
#include "SoundFile.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace QV::HOST {
namespace {

constexpr int stereo = 2;
constexpr sf_count_t framesPerRead = 4096;

using File = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

[[noreturn]] void fail(const char* action, const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(std::string("Cannot ") + action + " \"" + path.string() + "\": " + reason);
}

} // namespace

StereoSound readSound(const std::filesystem::path& path) {
    SF_INFO info{};
    const File file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!file) fail("read", path, sf_strerror(nullptr));
    if (info.channels > stereo) fail("read", path, "it has more than two channels");

    // Piece by piece, because the length in a damaged header may be anything.
    StereoSound sound{info.samplerate};
    std::vector<float> samples(framesPerRead * info.channels);
    while (const sf_count_t frames = sf_readf_float(file.get(), samples.data(), framesPerRead)) {
        for (sf_count_t frame = 0; frame < frames; ++frame) {
            sound.left.push_back(samples[frame * info.channels]);
            // The last channel of the frame: in stereo, frame 3 gives samples 6 and 7; in mono,
            // sample 3 goes to both sides.
            sound.right.push_back(samples[(frame + 1) * info.channels - 1]);
        }
    }
    // A read of zero frames ends the loop at the end of the file and on an error alike, so the two
    // are told apart here.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) fail("read", path, sf_strerror(file.get()));
    if (sound.left.empty()) fail("read", path, "it holds no audio");
    return sound;
}

void writeSound(const std::filesystem::path& path, const StereoSound& sound) {
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = stereo;
    // Floating-point samples can hold peaks above 1, which a plug-in may produce, without
    // clipping.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    File file(sf_open(path.c_str(), SFM_WRITE, &info), sf_close);
    if (!file) fail("write", path, sf_strerror(nullptr));

    std::vector<float> samples;
    samples.reserve(stereo * sound.left.size());
    for (std::size_t frame = 0; frame < sound.left.size(); ++frame)
        samples.insert(samples.end(), {sound.left[frame], sound.right[frame]});

    if (sf_write_float(file.get(), samples.data(), std::ssize(samples)) != std::ssize(samples))
        fail("write", path, sf_strerror(file.get()));
    // Closing can still fail, so its result counts. release keeps the unique_ptr from closing the
    // file a second time, and the text comes from the error number because the handle is gone.
    if (const int error = sf_close(file.release())) fail("write", path, sf_error_number(error));
}

} // namespace QV::HOST
