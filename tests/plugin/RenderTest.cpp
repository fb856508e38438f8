/*
 * Runs the command-line renderer as a child process on the installed plug-in and checks its exit
 * code, its messages and the sound file it writes. Each test prepares in.wav in a temporary
 * folder, calls run(), and reads out.wav back with libsndfile. The finished child stays in
 * program, so its output and errors can be read until the next run replaces it.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/Signals.h"

#include <gmock/gmock.h>
#include <sndfile.hh>

namespace QV::TEST {
namespace {

using testing::HasSubstr;

class Render : public testing::Test {
protected:
    std::optional<int> run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VANTREL_RENDER);
        return program.emplace(arguments).wait(std::chrono::minutes(4));
    }

    void writeInput(int channels, const Signal& samples) {
        // The handle is a temporary, so the file is closed and complete by the end of the
        // statement. The count is in samples, not frames: 30 samples on three channels are 10
        // frames.
        SndfileHandle(input, SFM_WRITE, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 22050)
            .write(samples.data(), std::ssize(samples));
    }

    TemporaryFolder folder;
    const std::string library = installedLibraryPath();
    const std::string input = folder / "in.wav";
    const std::string output = folder / "out.wav";
    std::optional<ChildProcess> program;
};

TEST_F(Render, KeepsTheRateAndAddsTheTail) {
    constexpr std::size_t inputFrames = 500;
    writeInput(1, noise(inputFrames, 1, 0.5f));
    ASSERT_EQ(run({library, output, input}), 0) << program->errors();
    EXPECT_THAT(program->output(), HasSubstr(output));

    SndfileHandle result(output);
    EXPECT_EQ(result.samplerate(), 22050);
    ASSERT_EQ(result.channels(), 2);
    ASSERT_GT(result.frames(), static_cast<sf_count_t>(2 * inputFrames));
    // Samples are interleaved, two for each frame.
    Signal samples(2 * result.frames());
    result.read(samples.data(), std::ssize(samples));
    // Skips 2000 samples, which is 1000 frames or twice the input's length, so only the tail is
    // left.
    EXPECT_GT(peakOf(std::span(samples).subspan(4 * inputFrames)), 0.05) << "the echo";
    // The last two samples are the final frame; if it is not silent, the file ends with the sound.
    EXPECT_GT(peakOf(std::span(samples).last(2)), 0) << "no silence at the end";
}

TEST_F(Render, PlaysASignalOfItsOwnWhenGivenNoInput) {
    ASSERT_EQ(run({library, output}), 0) << program->errors();
    // At least three seconds at 48 kHz.
    EXPECT_GE(SndfileHandle(output).frames(), 3 * 48000);
}

TEST_F(Render, UsesTheNamedPreset) {
    writeInput(1, impulse(100, 0.5f));
    // The bounds below are 441 and 5512 frames, 20 ms and 250 ms at this rate. An echo at 21 ms
    // ends near frame 463 and fits, while one at half a second would need over 11000.
    ASSERT_EQ(run({"--preset", "Stereo Ruler", library, output, input}), 0) << program->errors();
    // Its one echo comes after 21 ms, where the first preset's takes half a second.
    EXPECT_THAT(SndfileHandle(output).frames(), testing::AllOf(testing::Gt(22050 / 50), testing::Lt(22050 / 4)));
}

TEST_F(Render, SaysWhatIsWrong) {
    // Besides the code and the message, a failed run must not leave an output file behind.
    const auto expectFailure = [&](const std::vector<std::string>& arguments, const std::string& message) {
        EXPECT_EQ(run(arguments), 1) << message;
        EXPECT_THAT(program->errors(), HasSubstr(message));
        EXPECT_FALSE(std::filesystem::exists(output));
    };
    // The input does not exist yet. The steps below turn the same path into a text, then a file
    // with three channels, then a valid one, so their order matters.
    expectFailure({library, output, input}, "Cannot read \"" + input);
    writeFile(input, "This is no sound.");
    expectFailure({library, output, input}, "Cannot read \"" + input);
    writeInput(3, Signal(30));
    expectFailure({library, output, input}, "more than two channels");

    // From here on the input is good, so each failure must come from the argument under test.
    writeInput(2, Signal(30));
    expectFailure({library, input, input}, "would overwrite");
    expectFailure({"--preset", "Nonesuch", library, output, input}, "Choose one of:\n  INIT - Vantrel\n");
    // The sound file stands where the plug-in's library belongs.
    expectFailure({input, output, input}, "Cannot load the plug-in");
    expectFailure({library, folder / "missing/out.wav", input}, "Cannot write");
}

} // namespace
} // namespace QV::TEST
