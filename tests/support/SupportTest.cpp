/*
 * Tests the helpers on which other tests rest: child processes and crash reports, the temporary
 * folder of a test program, the virtual display, the private home and the signal measures. The
 * process tests start real programs and judge them by exit code and output. CRASHING_PROGRAM and
 * LEAVING_TEST have to be defined as the paths of such programs when this is compiled.
 */
#include "support/PrivateHome.h"
#include "support/Signals.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <cmath>
#include <csignal>
#include <numbers>
#include <pwd.h>

namespace QV::TEST {
namespace {

TEST(ChildProcess, ReportsOutputAndExitCodeAndEndsWithItsOwner) {
    ChildProcess shell({"sh", "-c", "echo $GREETING; exit 3"}, {"GREETING=hello"});
    EXPECT_EQ(shell.wait(), 3);
    EXPECT_EQ(shell.output(), "hello\n");

    // The temporary is destroyed at the end of this statement, so only the process id is left to
    // ask about.
    const int sleeper = ChildProcess({"sleep", "1000"}).id();
    // Signal 0 is not delivered; it only asks whether the process exists. A child that ended but
    // was never reaped would still count as existing.
    EXPECT_NE(kill(sleeper, 0), 0);
}

TEST(ChildProcess, TellsARunningAKilledAndAMissingProgramApart) {
    ChildProcess sleeper({"sleep", "1000"});
    EXPECT_TRUE(sleeper.running());
    // With no patience this is a single look: the sleeper has not ended, so there is no exit code
    // yet.
    EXPECT_EQ(sleeper.wait(std::chrono::milliseconds(0)), std::nullopt);
    ASSERT_EQ(kill(sleeper.id(), SIGKILL), 0);
    // A death by signal is reported as a shell does it: SIGKILL is 9, which gives 137.
    EXPECT_EQ(sleeper.wait(), 128 + SIGKILL);
    EXPECT_FALSE(sleeper.running());

    ChildProcess missing({"vantrel-no-such-program"});
    // 127 is the shell's code for a command that was not found, so a failed start shows up as an
    // exit code and not as an exception.
    EXPECT_EQ(missing.wait(), 127);
    EXPECT_THAT(missing.errors(), testing::HasSubstr("vantrel-no-such-program"));
}

// One crash to provoke. The name is the argument of the crashing program and also the name of the
// test case; the number gives the expected exit code.
struct Crash {
    const char* signalName;
    int signal;
    const char* function;
};

class CrashReport : public testing::TestWithParam<Crash> {};

INSTANTIATE_TEST_SUITE_P(, CrashReport,
                         testing::Values(Crash{"SIGSEGV", SIGSEGV, "crashBySigsegv"},
                                         Crash{"SIGBUS", SIGBUS, "crashBySigbus"},
                                         Crash{"SIGABRT", SIGABRT, "crashBySigabrt"},
                                         Crash{"SIGFPE", SIGFPE, "crashBySigfpe"}),
                         [](const auto& each) { return std::string(each.param.signalName); });

TEST_P(CrashReport, NamesTheCrashingFunctionWithItsLineAndWhereTheOtherThreadsAre) {
    const Crash crash = GetParam();
    ChildProcess crashing({CRASHING_PROGRAM, crash.signalName});
    const std::optional<int> exitCode = crashing.wait(std::chrono::minutes(1));
    const std::string report = crashing.errors();
    // A sanitizer that reports the crashing thread itself ends the program as it always does.
    if (report.find("Sanitizer:DEADLYSIGNAL") != std::string::npos) {
        // The code depends on the sanitizer, so any failure will do. `Optional` also demands that
        // there is a code: a program still running after the minute fails here.
        EXPECT_THAT(exitCode, testing::Optional(testing::Ne(0)));
    } else {
        EXPECT_EQ(exitCode, 128 + crash.signal);
    }
    EXPECT_THAT(report, testing::ContainsRegex(std::string(crash.function) + R"(\(\) .*CrashingProgram.cpp:[0-9]+)"));
    // The compiler may move rarely run parts of `main` into a piece called `main.cold`, so either
    // name counts.
    EXPECT_THAT(report, testing::ContainsRegex(R"( main(\.cold)? .*CrashingProgram.cpp:[0-9]+)"));
    // ThreadSanitizer keeps the faults that it handles to itself.
    if (report.find("ThreadSanitizer:DEADLYSIGNAL") != std::string::npos) return;
    EXPECT_THAT(report, testing::HasSubstr(std::string("*** ") + crash.signalName));
    // Linux keeps only 15 characters of a thread's name, hence the cut one here.
    EXPECT_THAT(report, testing::ContainsRegex(R"(\*\*\* The top of thread [0-9]+ "crashing_progra":)"));
    EXPECT_THAT(report, testing::ContainsRegex(R"(waitForeverInTheOtherThread\(\) .*CrashingProgram.cpp:[0-9]+)"));
}

TEST(TestMain, FailsAProgramThatLeavesSomethingInItsTemporaryFolder) {
    const TemporaryFolder outer;
    ChildProcess program({LEAVING_TEST}, {"TMPDIR=" + outer.path().string()});
    EXPECT_EQ(program.wait(), EXIT_FAILURE);
    EXPECT_THAT(program.errors(), testing::HasSubstr("Left behind in TMPDIR: left over"));
    // The program made its own folder inside `outer`, so this shows that it cleaned up although it
    // failed.
    EXPECT_TRUE(std::filesystem::is_empty(outer.path()));
}

TEST(VirtualDisplay, TakesRealInput) {
    const VirtualDisplay display(VirtualDisplay::WindowManager::Openbox);
    // xdotool goes on with the screen and the window, so only the start is compared.
    EXPECT_THAT(display.xdotool({"mousemove", "12", "34", "getmouselocation"}), testing::StartsWith("x:12 y:34"));
}

TEST(PrivateHome, KeepsEveryTestAwayFromTheUsersFilesAndDisplay) {
    const std::filesystem::path home = homeFolder();
    EXPECT_THAT(home.string(), testing::StartsWith((std::filesystem::temp_directory_path() / "vantrel-").string()));
    EXPECT_TRUE(std::filesystem::is_directory(home));
    // This asks the user database, so the answer does not depend on HOME. A user without an entry
    // there skips the check.
    if (const passwd* user = getpwuid(getuid())) {
        EXPECT_NE(home, std::filesystem::path(user->pw_dir));
    }

    for (const auto& [variable, relative] :
         {std::pair{"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"}, {"XDG_CACHE_HOME", ".cache"}}) {
        // Asserted, because the next line cannot build a path from a null pointer.
        ASSERT_NE(std::getenv(variable), nullptr) << variable;
        EXPECT_EQ(std::filesystem::path(std::getenv(variable)), home / relative) << variable;
    }
    const auto runtime = std::filesystem::status(std::getenv("XDG_RUNTIME_DIR")).permissions();
    EXPECT_EQ(runtime, std::filesystem::perms::owner_all);
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
}

// The measures on which the audio tests rest, against the closed forms of a sine.
TEST(Signals, MeasureTheLevelAndPitchOfATone) {
    constexpr double rate = 48000;
    // In 4800 frames, a tenth of a second, 1000 and 3000 Hz complete whole cycles, but 1234.5 Hz
    // completes 123.45. The bounds therefore also have to hold for a tone that is cut off
    // mid-cycle.
    for (const auto& [frequencyHz, amplitude] : {std::pair{1000.0, 0.3}, {1234.5, 1.0}, {3000.0, 0.01}}) {
        SCOPED_TRACE(frequencyHz);
        const Signal tone = sine(frequencyHz, rate, 4800, amplitude);
        EXPECT_NEAR(amplitudeAt(tone, frequencyHz, rate), amplitude, 1e-3 * amplitude);
        EXPECT_LT(amplitudeAt(tone, frequencyHz * 2.5, rate), 1e-3 * amplitude);
        EXPECT_NEAR(rmsOf(tone), amplitude / std::numbers::sqrt2, 1e-2 * amplitude);
        EXPECT_NEAR(energyOf(tone), 4800 * amplitude * amplitude / 2, 1e-2 * 4800 * amplitude * amplitude);
        // Samples need not fall on the crest, so the peak may read a little low.
        EXPECT_NEAR(peakOf(tone), amplitude, 2e-2 * amplitude);
        EXPECT_NEAR(frequencyOf(tone, rate), frequencyHz, 1e-3 * frequencyHz);
    }
    EXPECT_EQ(frequencyOf(Signal(100), rate), 0);
}

TEST(Signals, TheSpectrumOfAnImpulseIsItsHeightTurnedByItsDelay) {
    Signal late(64);
    late[10] = 0.5f;
    // 1200 Hz at 48 kHz turns a quarter of a cycle in ten frames.
    const std::complex<double> value = spectrumAt(late, 1200, 48000);
    EXPECT_NEAR(value.real(), 0, 1e-9);
    // The transform turns clockwise: a quarter turn takes 0.5 to -0.5i.
    EXPECT_NEAR(value.imag(), -0.5, 1e-9);
    EXPECT_NEAR(std::abs(spectrumAt(impulse(64, 0.25f), 5000, 48000)), 0.25, 1e-9);
}

TEST(Signals, NeitherNaNNorADifferentLengthPassesForASmallDifference) {
    EXPECT_TRUE(std::isnan(peakOf(Signal{0, NAN, 1})));
    EXPECT_TRUE(std::isnan(peakOf(Signal{NAN, 2})));
    // NaN minus NaN is NaN, so even identical signals do not pass.
    EXPECT_TRUE(std::isnan(largestDifference(Signal{1, NAN}, Signal{1, NAN})));
    EXPECT_EQ(largestDifference(Signal{1, 2}, Signal{1}), INFINITY);
    // The differences are 0, -4 and -0.5, and the largest counts without its sign.
    EXPECT_EQ(largestDifference(Signal{1, -2, 0}, Signal{1, 2, 0.5f}), 4);
    EXPECT_EQ(peakOf(Signal{0.5f, -3, 2}), 3);

    EXPECT_EQ(noise(100, 7, 0.25f), noise(100, 7, 0.25f));
    EXPECT_NE(noise(100, 7), noise(100, 8));
    EXPECT_LE(peakOf(noise(1000, 7, 0.25f)), 0.25);
    EXPECT_GT(peakOf(noise(1000, 7, 0.25f)), 0.2);
}

} // namespace
} // namespace QV::TEST
