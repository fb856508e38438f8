#include "TestPlugIn.h"

#include <cmath>

namespace QV::TEST {
namespace {

using AB::Event;
using AB::MidiMessage;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(MusicalPosition, RoundsToTicksAndSaturates) {
    const std::tuple<double, std::int32_t, std::uint32_t> cases[] = {{2.25, 2, 60000},     {-0.5, -1, 120000},
                                                                     {0.9999999, 1, 0},    {-3, -3, 0},
                                                                     {1e12, INT32_MAX, 0}, {NAN, INT32_MIN, 0}};
    for (const auto& [value, beats, ticks] : cases) {
        AB::MusicalPosition position;
        position.setFromBeats(value);
        EXPECT_EQ(std::pair(position.beats, position.ticks), std::pair(beats, ticks)) << value;
    }
}

/// At 48 kHz and 120 beats per minute a beat has 24000 frames, and a MIDI clock comes every 1000.
class Clock : public testing::Test, public TestPlugIn {
protected:
    Clock() { host->resume(48000); }

    const std::vector<Event>& playFrom(double beats, std::size_t frames) {
        host->time().position = beats;
        processSilence(frames);
        return instrument->events;
    }

    void setLoop(double start, double end) {
        host->time().flags |= TimeInfo::loopValid | TimeInfo::loopActive;
        host->time().loopStart = start;
        host->time().loopEnd = end;
    }

    static Event clockAt(int offset, std::uint8_t sixteenth, std::uint32_t ticks) {
        return {offset, MidiMessage{.status = 0xF8, .data1 = sixteenth, .ticks = ticks}};
    }
    static Event songPositionAt(int offset, std::uint8_t low, std::uint8_t high = 0) {
        return {offset, MidiMessage{0xF2, low, high}};
    }
};

TEST_F(Clock, AnnouncesTheStartAndThenTicks24TimesABeat) {
    EXPECT_THAT(playFrom(1, 2500),
                ElementsAre(songPositionAt(0, 4), clockAt(0, 4, 0), clockAt(1000, 4, 10000), clockAt(2000, 4, 20000)));
    processSilence(1000);
    EXPECT_THAT(instrument->events, ElementsAre(clockAt(500, 4, 30000)));
}

TEST_F(Clock, SmoothsJitterAndFollowsJumps) {
    playFrom(0, 24000);
    EXPECT_THAT(playFrom(1.02, 24000), testing::Not(testing::Contains(songPositionAt(0, 4))));
    EXPECT_EQ(binding->clock().position().totalTicks(), 240000);

    EXPECT_THAT(playFrom(2.07, 6000), testing::Contains(songPositionAt(4320, 9)));
    EXPECT_THAT(playFrom(40, 100), testing::Contains(songPositionAt(0, 32, 1)));
}

TEST_F(Clock, CarriesOnFromTheLoopStart) {
    setLoop(4, 8);
    EXPECT_THAT(playFrom(7.9, 4800),
                ElementsAre(clockAt(400, 31, 40000), clockAt(1400, 31, 50000), songPositionAt(2400, 16),
                            clockAt(2400, 16, 0), clockAt(3400, 16, 10000), clockAt(4400, 16, 20000)));
    EXPECT_THAT(playFrom(4.1, 4000), ElementsAre(clockAt(600, 16, 30000), clockAt(1600, 16, 40000),
                                                 clockAt(2600, 16, 50000), clockAt(3600, 17, 0)));
}

TEST_F(Clock, PointsAfterAWrapToTheFirstSixteenthThatIsPlayed) {
    // The wrap comes 0.1 beats in, and the first sixteenth after 4.1 beats 0.15 beats after that.
    setLoop(4.1, 8);
    const auto& events = playFrom(7.9, 12000);
    EXPECT_EQ(std::ranges::count_if(events,
                                    [](const Event& event) {
                                        const auto* message = std::get_if<MidiMessage>(&event.content);
                                        return message && message->status == MidiMessage::songPosition;
                                    }),
              1);
    EXPECT_THAT(events, testing::Contains(songPositionAt(6000, 17)));
}

TEST_F(Clock, WrapsAShortLoopSeveralTimesInABlock) {
    setLoop(0, 0.025);
    EXPECT_THAT(playFrom(0, 1500),
                ElementsAre(songPositionAt(0, 0), clockAt(0, 0, 0), clockAt(600, 0, 0), clockAt(1200, 0, 0)));
    playFrom(0.02, 1);
    EXPECT_EQ(binding->clock().position().totalTicks(), 3000);
}

TEST_F(Clock, KeepsATempoChangeUntilTheTransportStarts) {
    host->time().flags &= ~TimeInfo::playing;
    host->time().tempo = 90;
    host->time().numerator = 7;
    EXPECT_THAT(playFrom(-1, 100), IsEmpty());
    EXPECT_EQ(binding->clock().tempo(), 90);

    host->time().flags |= TimeInfo::playing;
    EXPECT_THAT(playFrom(-1, 100), ElementsAre(Event{0, AB::TempoChange{90, 7, 4}}));
    processSilence(100);
    EXPECT_THAT(instrument->events, IsEmpty());
}

TEST_F(Clock, SurvivesAbsurdTimes) {
    for (const double tempo : {0.0, -5.0, double{NAN}}) {
        host->time().tempo = tempo;
        playFrom(NAN, 64);
        EXPECT_EQ(binding->clock().tempo(), 120);
    }
    host->time().tempo = 1e30;
    EXPECT_LT(playFrom(0, 64).size(), 100u);
    setLoop(1e-5, 2e-5);
    EXPECT_LT(playFrom(1e-5, 64).size(), 100u);
}

} // namespace
} // namespace QV::TEST
