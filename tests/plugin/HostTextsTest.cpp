#include "plugin/InstalledPlugIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace QV::TEST {
namespace {

using HOST::Opcode;

/// A host that hands texts back to the plug-in: those that it showed, when it restores a project from them, and those
/// that its user typed.
class AHostThatGivesTextsBack : public testing::Test {
protected:
    bool setFromText(std::int32_t index, std::string text) const {
        return plugIn.dispatch(Opcode::SetParameterFromText, index, 0, text.data()) != 0;
    }
    bool setFromText(std::string_view name, std::string text) const {
        return setFromText(plugIn.parameterIndex(name), std::move(text));
    }
    std::string display(std::int32_t index) const { return plugIn.text(Opcode::GetParameterDisplay, index); }

    /// Shows each of these host parameters at values all over their range, moves it away, and gives the text back.
    /// Answers, for each text that did not come back, what did.
    std::vector<std::string> textsNotReadBack(std::int32_t first, std::int32_t last) const {
        std::vector<float> values{0, 0.001f, 0.7624049782752991f, 0.999f, 1};
        for (int step = 1; step < 40; ++step)
            values.push_back(static_cast<float>(step) / 40);

        std::vector<std::string> wrong;
        for (std::int32_t index = first; index <= last; ++index) {
            for (const float value : values) {
                plugIn.setParameter(index, value);
                const std::string shown = display(index);
                plugIn.setParameter(index, value < 0.5f ? 1.0f : 0.0f);
                const bool read = setFromText(index, shown);
                if (!read || display(index) != shown)
                    wrong.push_back(plugIn.text(Opcode::GetParameterName, index) + " \"" + shown + "\" gave " +
                                    (read ? "\"" + display(index) + "\"" : "false"));
            }
        }
        return wrong;
    }

    InstalledPlugIn plugIn;
};

TEST_F(AHostThatGivesTextsBack, GetsTheValueThatShowsEachTextInEveryMode) {
    using Texts = std::vector<std::string>;
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t style = plugIn.parameterIndex("Mode");
    const std::int32_t modulation = plugIn.parameterIndex("Modulation");
    EXPECT_EQ(textsNotReadBack(0, 18), Texts{}) << "as the plug-in starts";
    for (const float mode : {0.0f, 0.3f, 0.6f, 1.0f}) {
        plugIn.setParameter(timeMode, mode);
        EXPECT_EQ(textsNotReadBack(1, 1), Texts{}) << "Delay Time in time mode " << display(timeMode);
    }
    for (const float chosen : {0.5f, 1.0f}) {
        plugIn.setParameter(style, chosen);
        EXPECT_EQ(textsNotReadBack(9, 11), Texts{}) << display(style);
    }
    for (const float chosen : {0.5f, 1.0f}) {
        plugIn.setParameter(modulation, chosen);
        const std::int32_t sync = plugIn.parameterIndex("Sync");
        for (const float synced : {0.0f, 1.0f}) {
            plugIn.setParameter(sync, synced);
            EXPECT_EQ(textsNotReadBack(13, 18), Texts{}) << display(modulation) << ", Sync " << display(sync);
        }
    }
}

// Each of these with a unit was taken for a number from 0 to 1, cut to that range.
TEST_F(AHostThatGivesTextsBack, ReadsTextsInTheParametersOwnUnits) {
    plugIn.set("Time Mode", 1); // ms
    struct Case {
        const char* name;
        const char* text;
        float value; ///< as the units' own definition gives it
        float tolerance;
    };
    for (const auto& [name, text, value, tolerance] : {
             Case{"Delay Time", " 500 ms", 0.25f, 1e-6f},
             Case{"Delay Time", "1500ms", 0.75f, 1e-6f},
             Case{"Mix", " 50% / 50%", 0.5f, 1e-6f},
             Case{"Mix", " 30% /  70%", 0.7f, 1e-6f},
             Case{"Feedback", "60 %", 0.5f, 1e-6f},
             Case{"Feedback", "0.25", 0.25f, 0}, // a number alone, as hosts have long given one from 0 to 1
             Case{"Saturation", "5.00", 0.5f, 1e-6f},
             Case{"In", "0.0dB", 0.7624049782752991f, 1e-3f}, // the level that leaves a signal as it is
             Case{"Out", "0.0 dB", 0.7624049782752991f, 1e-3f},
             Case{"Out", "-Inf dB", 0, 0.05f},
             Case{"Stereo Mode", "ping pong", 1, 0},
         }) {
        plugIn.set(name, value < 0.5f ? 1.0f : 0.0f);
        EXPECT_TRUE(setFromText(name, text)) << name << " " << text;
        EXPECT_NEAR(plugIn.get(name), value, tolerance) << name << " " << text;
    }
}

TEST_F(AHostThatGivesTextsBack, TakesATypedNumberForTheNearestThatItShows) {
    plugIn.set("Time Mode", 1); // ms
    struct Case {
        const char* name;
        const char* text;
        const char* shown;
    };
    for (const auto& [name, text, shown] :
         {Case{"Delay Time", "499.2 ms", " 499 ms"}, Case{"In", "20 dB", "12.0dB"}, Case{"LoCut", "5 Hz", "  10 Hz"}}) {
        EXPECT_TRUE(setFromText(name, text)) << name << " " << text;
        EXPECT_EQ(plugIn.display(name), shown) << name << " " << text;
    }
}

TEST_F(AHostThatGivesTextsBack, ChangesNothingForATextThatItCannotRead) {
    plugIn.set("Time Mode", 1); // ms
    struct Case {
        const char* name;
        const char* text;
    };
    for (const auto& [name, text] :
         {Case{"Feedback", "loud"}, Case{"Feedback", ""}, Case{"Feedback", "60 ms"}, Case{"Delay Time", "1/16."},
          Case{"Delay Time", "500 Hz"}, Case{"Time Mode", "Sideways"}, Case{"In", "dB"}, Case{"Mix", "50 / 50 ms"}}) {
        const float before = plugIn.get(name);
        EXPECT_FALSE(setFromText(name, text)) << name << " \"" << text << "\"";
        EXPECT_EQ(plugIn.get(name), before) << name << " \"" << text << "\"";
    }
}

} // namespace
} // namespace QV::TEST
