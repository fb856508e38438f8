/*
 * Checks the factory presets through the installed plug-in, as a host meets them: names and order,
 * displayed texts, chunks and sound. Texts are compared by way of textsOf, chunks byte for byte.
 * For the sound, a Rendering plays the same eight seconds through a new instance and keeps both
 * sides, so that presets can be measured against the input and against one another.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <set>

namespace QV::TEST {
namespace {

using HOST::Opcode;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Serves both as the sample rate and as the number of samples in a second, so 2 * second is an
// offset as well as a duration.
constexpr std::size_t second = 44100;

/// What the host shows for every parameter, without the padding.
std::vector<std::string> textsOf(const InstalledPlugIn& plugIn) {
    std::vector<std::string> texts;
    for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index) {
        const std::string text = plugIn.text(Opcode::GetParameterDisplay, index);
        if (text != "-") texts.push_back(text.substr(text.find_first_not_of(' ')));
    }
    return texts;
}

// A block of silence, which gives a program just set the chance to pass through the processing
// before its texts or chunk are read.
void runOneBlock(InstalledPlugIn& plugIn) {
    Signal left(512), right(512);
    plugIn.processStereo(left, right);
}

double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

/// A second of a loud chord with some hiss, through a preset, and what follows it.
struct Rendering {
    explicit Rendering(const std::string& preset) : left(noise(second, 1, 0.05f)) {
        for (const double pitchHz : {146.8, 220.0, 370.0, 659.3, 1174.7})
            std::ranges::transform(sine(pitchHz, second, second, 0.07), left, left.begin(), std::plus());
        // Measured before the seven seconds of silence are added, which would pull the level down.
        dryLevel = rmsOf(left);
        left.resize(8 * second);
        right = left;

        // A new instance for each rendering, so no echo of an earlier preset can sound in this
        // one.
        InstalledPlugIn plugIn;
        plugIn.selectProgram(preset);
        plugIn.resume(second);
        plugIn.processStereo(left, right);
    }

    /// Of the louder side, against the input.
    double levelDb(std::size_t fromSecond, std::size_t seconds) const {
        // The two arguments must stay within the eight seconds rendered: (6, 2) is the very end.
        const auto level = [&](std::span<const float> side) {
            return rmsOf(side.subspan(fromSecond * second, seconds * second));
        };
        return decibels(std::max(level(left), level(right)) / dryLevel);
    }

    double distanceTo(const Rendering& other) const {
        // The second with the chord and the first one after it. Later on the echoes have faded,
        // and presets would seem alike.
        const auto opening = [](std::span<const float> side) { return side.first(2 * second); };
        return std::max(largestDifference(opening(left), opening(other.left)),
                        largestDifference(opening(right), opening(other.right)));
    }

    Signal left;
    Signal right;
    double dryLevel = 0;
};

TEST(FactoryPresets, AreTheHostsProgramsAndTheFirstHoldsTheDefaults) {
    const InstalledPlugIn plugIn;
    EXPECT_THAT(plugIn.programNames(),
                ElementsAre("INIT - Vantrel", "Vintage Darkness", "Wormhole", "Classic Ping Pong", "Boyz",
                            "Sigma Draconis", "Warm Voc Delay", "Hunter", "Padphaser", "Prime Mover", "Wide Slap-Back",
                            "Dotted Phase", "Gymnasius", "Resobot", "Notchrider", "Simplex", "Stereo Ruler", "Relay",
                            "Micronizer", "Mild Phaser", "Deep Answer", "Weird Room", "Philta", "Echo Canyon",
                            "Trippy Triplets", "Stereoflex", "Soft Clouds", "Dirty Oil Tank", "Wonky Filter",
                            "Sequenced", "Muffled Quarters", "Clouds"));
    EXPECT_EQ(plugIn.text(Opcode::GetProgramName), "INIT - Vantrel");

    // ElementsAre compares exactly, so this has to be the very float that the plug-in holds;
    // 0.7624 would not match.
    constexpr float unity = 0.7624049782752991f;
    EXPECT_THAT(plugIn.values(), ElementsAre(1, 0.25, 0.5, 0, 0, 0, unity, unity, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0));
}

TEST(FactoryPresets, ShowWhatTheirTableSays) {
    const InstalledPlugIn plugIn;
    plugIn.selectProgram("Hunter");
    // Parameters that show "-" are left out, so the length depends on the modes: 18 texts here, 16
    // for Wormhole and 12 for Boyz. Blanks inside a text stay, as in "58% /  42%".
    EXPECT_THAT(textsOf(plugIn),
                ElementsAre("Dotted", "1/16.", "58% /  42%", "70.0 %", "Ping Pong", "0.0dB", "0.0dB", "Vintage",
                            "Medium", "160 Hz", "Off", "Filter", "1700 Hz", "3.50", "On", "1/2", "LP", "Medium"));
    plugIn.selectProgram("Wormhole");
    EXPECT_THAT(textsOf(plugIn),
                ElementsAre("ms", "145 ms", "58% /  42%", "84.0 %", "Wide", "0.0dB", "-2.5dB", "Diffusion", "45.0 %",
                            "4.00", "9.00", "Phaser", "9.00", "4", "Off", "0.13 Hz"));
    plugIn.selectProgram("Boyz");
    EXPECT_THAT(textsOf(plugIn), ElementsAre("Straight", "1/8", "66% /  34%", "38.0 %", "Ping Pong", "0.0dB", "0.0dB",
                                             "Modern", "7.00", "450 Hz", "3600 Hz", "Off"));
}

TEST(FactoryPresets, CoverEveryMode) {
    const InstalledPlugIn plugIn;
    std::map<std::string, std::set<std::string>> used;
    for (const std::string& preset : plugIn.programNames()) {
        plugIn.selectProgram(preset);
        for (const char* selector : {"Mode", "Stereo Mode", "Time Mode", "Modulation"})
            used[selector].insert(plugIn.display(selector));
    }
    // These lists are complete in both directions: a position that no preset uses fails, and so
    // does one that is missing here. A position new to the plug-in has to be added by hand before
    // its absence from the presets is noticed.
    EXPECT_THAT(used["Mode"], UnorderedElementsAre("Modern", "Vintage", "Diffusion"));
    EXPECT_THAT(used["Stereo Mode"], UnorderedElementsAre("Normal", "Wide", "Ping Pong"));
    EXPECT_THAT(used["Time Mode"], UnorderedElementsAre("Straight", "Dotted", "Triplets", "ms"));
    EXPECT_THAT(used["Modulation"], UnorderedElementsAre("Off", "Phaser", "Filter"));
}

// A time mode or a sync switch moves the knob that it governs, so the preset before could leave its mark.
TEST(FactoryPresets, LoadAlikeWhateverCameBefore) {
    InstalledPlugIn plugIn;
    plugIn.resume();
    const std::vector<std::string> presets = plugIn.programNames();
    std::map<std::string, std::vector<std::string>> asFirstLoaded;
    // Each stride is coprime to the count, and so gives every preset another predecessor.
    for (const std::size_t stride : {1, 3, 7, 13, 21, 31}) {
        for (std::size_t step = 1; step <= presets.size(); ++step) {
            // With 32 presets and a stride of 3 this gives 3, 6, and so on to 30, then 1, 4, and
            // at step 32 comes 0: each preset once, after the one that lies a stride before it.
            const std::size_t program = step * stride % presets.size();
            plugIn.dispatch(Opcode::SetProgram, 0, static_cast<std::intptr_t>(program));
            runOneBlock(plugIn);
            const auto texts = textsOf(plugIn);
            // emplace keeps an entry that is already there. The first visit thus compares the
            // texts with themselves, and later ones compare them with that first visit.
            EXPECT_EQ(texts, asFirstLoaded.emplace(presets[program], texts).first->second) << presets[program];
        }
    }
}

// A host that compares a reopened project's chunk with the one it saved would take the project for changed.
TEST(FactoryPresets, ComeBackFromAProjectAsTheBytesThatItHeld) {
    const InstalledPlugIn saved;
    for (const std::string& preset : saved.programNames()) {
        saved.selectProgram(preset);
        const HOST::Chunk chunk = saved.chunk();
        InstalledPlugIn reopened;
        ASSERT_EQ(reopened.setChunk(chunk), std::ssize(chunk));
        // The reopened instance plays before it is asked for its chunk, since processing could
        // still shift a value that loading had set.
        reopened.resume();
        runOneBlock(reopened);
        // Compared outside the macro, so that a failure names the preset and does not print both
        // chunks.
        EXPECT_TRUE(reopened.chunk() == chunk) << preset;
    }
}

TEST(FactoryPresets, AreAllAudibleTameAndDifferent) {
    // The renderings create and destroy an instance each; this one stays, so the module is not
    // taken down in between.
    const InstalledPlugIn keepsTheModuleUp;
    std::map<std::string, Rendering> earlier;
    for (const std::string& preset : keepsTheModuleUp.programNames()) {
        SCOPED_TRACE(preset);
        Rendering sound(preset);
        // Diffusion moves at random, which shifts the level by a decibel or two from run to run.
        EXPECT_NEAR(sound.levelDb(0, 1), 0, 6) << "stepping through the presets must not jump in level";
        EXPECT_LT(std::max(peakOf(sound.left), peakOf(sound.right)), 1);
        // The input ends after the first second, so what sounds from there on comes from the
        // preset alone.
        EXPECT_GT(sound.levelDb(1, 2), -35) << "no echo";
        EXPECT_LT(sound.levelDb(6, 2), sound.levelDb(1, 2) - 5) << "the echoes do not die away";
        // Each preset meets all those before it, which makes 32 * 31 / 2 = 496 pairs. One sample
        // that differs by more than 0.05 on either side is enough.
        for (const auto& [name, other] : earlier)
            EXPECT_GT(sound.distanceTo(other), 0.05) << "sounds like " << name;
        earlier.emplace(preset, std::move(sound));
    }
    EXPECT_EQ(earlier.size(), 32U);
}

} // namespace
} // namespace QV::TEST
