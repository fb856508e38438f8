/*
 * Renders a sound file, or a built-in test signal, through a plug-in and writes the result to a
 * file. main sorts out the arguments and turns exceptions into exit codes; run loads the plug-in,
 * renders, saves and reports in that order, then shows the editor if asked. The dry sound is kept
 * apart from the rendered one because the editor plays it again.
 */
#include "Preview.h"
#include "SoundFile.h"
#include "host/Instance.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <numbers>

namespace QV::HOST {
namespace {

constexpr std::size_t blockSize = 512;

/// About -90 dB.
constexpr float inaudible = 3e-5f;

/// Longer than the longest gap between two echoes.
constexpr std::size_t quietSeconds = 10;

/// With enough feedback the echoes never end.
constexpr std::size_t longestTailSeconds = 60;

/// Four plucked notes of an A minor chord, with room for echoes between them.
StereoSound testSignal() {
    constexpr int sampleRate = 48000;
    constexpr int framesPerNote = sampleRate * 3 / 4;
    // After a note's 0.75 s the decay has reached exp(-13.5), about 1.4e-6, so each note is far
    // below inaudible before the next begins.
    constexpr double decayPerSecond = 18;

    StereoSound sound{sampleRate};
    for (const double pitchHz : {220.0, 261.63, 329.63, 440.0}) {
        for (int frame = 0; frame < framesPerNote; ++frame) {
            const double seconds = static_cast<double>(frame) / sampleRate;
            const double phase = 2 * std::numbers::pi * pitchHz * seconds;
            const double tone = 0.4 * std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
            sound.left.push_back(static_cast<float>(tone * std::exp(-decayPerSecond * seconds)));
        }
    }
    sound.right = sound.left;
    return sound;
}

/// Replaces the sound by what the plug-in makes of it, up to the last audible frame of its tail.
void render(Instance& plugIn, StereoSound& sound) {
    plugIn.resume(static_cast<float>(sound.sampleRate), blockSize);
    plugIn.processStereo(sound.left, sound.right, blockSize);

    const auto framesPerSecond = static_cast<std::size_t>(sound.sampleRate);
    const std::size_t limit = sound.left.size() + longestTailSeconds * framesPerSecond;
    // One past the last audible frame. It starts at the input's length and only grows, so a quiet
    // ending of the input is kept.
    std::size_t end = sound.left.size();
    // Each audible frame pushes the deadline back; the loop stops after ten seconds without one,
    // or at the limit. A 3 s input whose last echo fades at 5 s is processed to about 15 s and
    // then cut to 5 s.
    for (std::size_t start = end; start < std::min(limit, end + quietSeconds * framesPerSecond); start += blockSize) {
        // The new samples are zeros, so the plug-in hears silence and overwrites it with its tail.
        // resize may move the data, hence the fresh spans in each round.
        sound.left.resize(start + blockSize);
        sound.right.resize(start + blockSize);
        plugIn.processStereo(std::span(sound.left).subspan(start), std::span(sound.right).subspan(start), blockSize);
        for (std::size_t frame = start; frame < start + blockSize; ++frame)
            if (std::max(std::abs(sound.left[frame]), std::abs(sound.right[frame])) > inaudible) end = frame + 1;
    }
    sound.left.resize(end);
    sound.right.resize(end);
    plugIn.suspend();
}

double secondsOf(const StereoSound& sound) {
    return static_cast<double>(sound.left.size()) / sound.sampleRate;
}

/// The rendering has succeeded by now, and an editor that cannot open does not change that.
void showEditor(Instance& plugIn, const StereoSound& sound) {
    try {
        std::cout << "Opening the editor; close its window to finish." << std::endl;
        preview(plugIn, sound);
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << ", so the editor is left out.\n";
    }
}

void run(const std::filesystem::path& plugInPath, const std::filesystem::path& output,
         const std::optional<std::filesystem::path>& input, const std::optional<std::string>& preset, bool withEditor) {
    // equivalent compares the files themselves, so another spelling of the path or a link is
    // caught too. An output that does not exist yet gives false.
    if (std::error_code ignored; input && std::filesystem::equivalent(*input, output, ignored))
        throw std::runtime_error("The result would overwrite \"" + input->string() + "\"");

    const StereoSound dry = input ? readSound(*input) : testSignal();
    const double inputSeconds = secondsOf(dry);
    StereoSound sound = dry;

    // Declared before the instance, so that it is unloaded only after the instance has closed.
    const Library library(plugInPath);
    Instance plugIn(library.mainEntry());
    if (preset) plugIn.selectProgram(*preset);
    render(plugIn, sound);
    writeSound(output, sound);

    std::cout << std::fixed << std::setprecision(1) << "Rendered " << inputSeconds << " s of "
              << (input ? input->string() : "the test signal") << " and a tail of " << secondsOf(sound) - inputSeconds
              << " s through " << plugIn.text(Opcode::GetEffectName) << (preset ? ", set to \"" + *preset + "\"" : "")
              << ".\n"
              << "The result is in " << std::filesystem::absolute(output).string() << '\n';
    if (withEditor) showEditor(plugIn, dry);
}

} // namespace
} // namespace QV::HOST

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // --editor may stand anywhere, while --preset must come first among the rest. From "--preset
    // Warm --editor P OUT.wav" this step leaves four arguments and the next one two, P and
    // OUT.wav.
    const bool withEditor = std::erase(arguments, "--editor") > 0;
    std::optional<std::string> preset;
    if (arguments.size() >= 2 && arguments[0] == "--preset") {
        preset = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::cerr << "Usage: vantrel-render [--editor] [--preset NAME] PLUG-IN OUTPUT.wav [INPUT]\n";
        return 2;
    }
    try {
        const auto input = arguments.size() == 3 ? std::optional<std::filesystem::path>(arguments[2]) : std::nullopt;
        QV::HOST::run(arguments[0], arguments[1], input, preset, withEditor);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
