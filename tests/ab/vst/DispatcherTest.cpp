#include "TestPlugIn.h"

#include "gp/runtime/Module.h"

namespace QV::TEST {
namespace {

using AB::ChannelLayout;
using AB::HostId;

TEST(HostIdentification, GoesByTheFirstRuleThatFits) {
    const struct {
        const char* vendor;
        const char* product;
        int version;
        HostId id;
    } cases[] = {
        {"", "QVHOST", 0, HostId::MakerHost},
        {"", "Cubase VST", 3700, HostId::CubaseUpTo3700},
        {"", "Cubase VST", 3701, HostId::CubaseBelow6000},
        {"", "Cubase VST", 6000, HostId::CubaseBelow8200},
        {"", "Cubase VST", 8200, HostId::Cubase8200},
        {"", "Cubase VST", 9000, HostId::CubaseLater},
        {"Audio Ease", "Live", 0, HostId::AudioEase},
        {"Ableton", "REAPER", 0, HostId::Live},
        {"", "Plim 2", 0, HostId::Plim},
        {"", "REAPER 7", 0, HostId::Other},
    };
    for (const auto& each : cases) {
        TestPlugIn plugIn({.host = {each.vendor, each.product, each.version, {"sendVstMidiEvent", "sizeWindow"}}});
        EXPECT_EQ(plugIn.binding->hostInfo().hostId, each.id) << each.product << each.version;
        EXPECT_EQ(plugIn.binding->hostInfo().hostCaps, 0x102u);
    }
}

TEST(Dispatcher, AnswersWhatItCanDoAndWhatItIs) {
    GP::setApplicationName("Small");
    TestPlugIn plugIn;
    const auto& host = *plugIn.host;
    const std::pair<const char*, int> capabilities[] = {
        {"receiveVstTimeInfo", 1}, {"ZPXCallbacks", 1}, {"offline", -1}, {"openCloseAnyThread", -1}, {"bypass", 0}};
    for (const auto& [capability, answer] : capabilities)
        EXPECT_EQ(host.canDo(capability), answer) << capability;

    EXPECT_EQ(host.text(Opcode::GetEffectName), "Small");
    EXPECT_EQ(host.text(Opcode::GetVendorName), "Quorvel GmbH");
    EXPECT_EQ(host.dispatch(Opcode::GetProtocolVersion), 2400);
    EXPECT_EQ(host.dispatch(Opcode::GetCategory), 1);
    EXPECT_EQ(TestPlugIn({.inputs = 6, .outputs = 8}).host->dispatch(Opcode::GetCategory), 7);
    EXPECT_EQ(TestPlugIn({.outputs = 8}).host->dispatch(Opcode::GetCategory), 5);
}

TEST(Dispatcher, TerminatesTextsWithinTheirLimitsAndWritesNothingBehind) {
    TestPlugIn plugIn;
    std::string longName = "Twenty-two bytes first\u00e9 and more";
    plugIn.host->dispatch(Opcode::SetProgramName, 0, 0, longName.data());

    const std::tuple<Opcode, int, std::string> cases[] = {
        {Opcode::GetProgramName, 0, "Twenty-two bytes first"},
        {Opcode::GetProgramNameAt, 1, "Twenty-two bytes first"},
        {Opcode::GetParameterName, 0, "Param 1"},
        {Opcode::GetParameterName, 3, "Left input stage"},
        {Opcode::GetParameterLabel, 0, "decibel"},
        {Opcode::GetParameterDisplay, 0, "-12.000000"},
    };
    for (const auto& [opcode, index, text] : cases) {
        std::string buffer(64, '#');
        plugIn.host->dispatch(opcode, index, 0, buffer.data());
        EXPECT_EQ(buffer, text + '\0' + std::string(63 - text.size(), '#'));
    }
}

TEST(Dispatcher, RefusesNullPointersAndNegativeSizes) {
    TestPlugIn plugIn;
    for (std::int32_t opcode = 2; opcode < 80; ++opcode)
        plugIn.host->dispatch(static_cast<Opcode>(opcode));

    float state = 0.5f;
    EXPECT_EQ(plugIn.host->dispatch(Opcode::SetChunk, 0, -4, &state), 0);
    EXPECT_EQ(plugIn.host->dispatch(Opcode::SetChunk, 0, 4, nullptr), 0);
    EXPECT_EQ(plugIn.host->parameter(0), 0);
    EXPECT_THROW(SmallBinding({.numInputs = -1}), std::invalid_argument);
}

TEST(Dispatcher, KeepsExceptionsFromTheHost) {
    TestPlugIn plugIn;
    const auto fail = [] { throw std::runtime_error("the preset file is gone"); };
    plugIn.instrument->duringStateCall = plugIn.instrument->duringSetParameter = plugIn.instrument->duringProcess =
        fail;

    EXPECT_EQ(plugIn.host->dispatch(Opcode::SetProgram, 0, 3), 0);
    EXPECT_THAT(plugIn.host->chunk(), testing::IsEmpty());
    plugIn.host->setParameter(0, 1);
    EXPECT_EQ(plugIn.host->parameter(77), 0);
    EXPECT_THAT(plugIn.process({1, 1}), testing::Each(testing::Each(0)));

    plugIn.instrument->duringProcess = [] {};
    EXPECT_THAT(plugIn.process({1, 1}), testing::Each(testing::Each(1)));
}

TEST(Chunk, CanBePassedStraightBackAndReportsFailureAsZero) {
    TestPlugIn plugIn;
    plugIn.host->setParameter(0, 0.25f);
    void* chunk = nullptr;
    ASSERT_EQ(plugIn.host->dispatch(Opcode::GetChunk, 0, 0, &chunk), 4);

    plugIn.host->setParameter(0, -1);
    EXPECT_EQ(plugIn.host->dispatch(Opcode::SetChunk, 0, 3, chunk), 0);
    EXPECT_EQ(plugIn.host->dispatch(Opcode::SetChunk, 0, 4, chunk), 4);
    EXPECT_EQ(plugIn.host->parameter(0), 0.25f);

    plugIn.host->setParameter(0, -1);
    EXPECT_EQ(plugIn.host->dispatch(Opcode::GetChunk, 0, 0, &chunk), 0);
}

TEST(ParameterText, SetsThePlainValueAtOnceEvenWhileResumed) {
    TestPlugIn plugIn;
    plugIn.host->resume();
    plugIn.host->setParameter(0, 0.1f);
    const std::tuple<std::string, int, float> cases[] = {{"6", 1, 0.75f}, {"loud", 0, 0.75f}, {"40", 1, 1},
                                                         {"-13", 1, 0},   {"6 dB", 0, 0},     {" 6 ", 1, 0.75f}};
    for (auto [text, answer, value] : cases) {
        EXPECT_EQ(plugIn.host->dispatch(Opcode::SetParameterFromText, 0, 0, text.data()), answer) << text;
        plugIn.processSilence(8);
        EXPECT_EQ(plugIn.host->parameter(0), value) << text;
    }
}

TEST(ParameterProperties, FollowTheSteps) {
    TestPlugIn plugIn;
    const auto propertiesOf = [&](int index) {
        ParameterProperties properties{.integerMaximum = -7};
        EXPECT_EQ(plugIn.host->dispatch(Opcode::GetParameterProperties, index, 0, &properties), 1);
        return properties;
    };
    const std::array<int, 2> flagsAndMaximum[] = {{4, -7}, {11, 1}, {8, 5}};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ((std::array{propertiesOf(index).flags, propertiesOf(index).integerMaximum}), flagsAndMaximum[index]);
    EXPECT_EQ(propertiesOf(0).smallStep, 0.0001f);
    EXPECT_STREQ(propertiesOf(3).label.data(), "Left input stage\u00e9 gain");
    EXPECT_STREQ(propertiesOf(3).shortLabel.data(), "Left in");
}

TEST(PinProperties, NameBusAndSpeaker) {
    const struct {
        int channels;
        std::optional<ChannelLayout> layout;
        Opcode opcode;
        int pin;
        const char* label;
        int flags;
        int arrangement;
    } cases[] = {
        {1, {}, Opcode::GetInputProperties, 0, "In 1", 1, 0},
        {2, {}, Opcode::GetInputProperties, 0, "In 1 L", 3, 0},
        {2, {}, Opcode::GetOutputProperties, 0, "Out 1", 3, 0},
        {4, {}, Opcode::GetOutputProperties, 3, "Out 2 R", 3, 0},
        {3, ChannelLayout::Three, Opcode::GetInputProperties, 2, "In 1 Cs", 5, 6},
        {4, ChannelLayout::Four, Opcode::GetInputProperties, 3, "In 1 Rs", 5, 11},
        {5, ChannelLayout::Five, Opcode::GetOutputProperties, 3, "Out 1 Ls", 5, 14},
        {6, ChannelLayout::Six, Opcode::GetOutputProperties, 3, "Out 1 LFE", 5, 15},
        {7, ChannelLayout::Seven, Opcode::GetOutputProperties, 6, "Out 1 Cs", 5, 18},
        {8, ChannelLayout::Eight, Opcode::GetOutputProperties, 7, "Out 1 Rc", 5, 22},
        {8, ChannelLayout::Unknown, Opcode::GetOutputProperties, 6, "Out 1 Lc", 5, -2},
    };
    for (const auto& each : cases) {
        TestPlugIn plugIn({each.channels, each.channels, each.layout});
        PinProperties pin;
        ASSERT_EQ(plugIn.host->dispatch(each.opcode, each.pin, 0, &pin), 1) << each.label;
        EXPECT_STREQ(pin.label.data(), each.label);
        EXPECT_EQ(pin.flags, each.flags) << each.label;
        EXPECT_EQ(static_cast<int>(pin.arrangement), each.arrangement) << each.label;
        EXPECT_EQ(plugIn.host->dispatch(each.opcode, each.channels, 0, &pin), 0);
        EXPECT_EQ(plugIn.host->dispatch(each.opcode, -1, 0, &pin), 0);
    }
}

TEST(PinInfo, ShortensDefaultNamesToFit) {
    TestPlugIn plugIn({.inputs = 20, .outputs = 20});
    const struct {
        bool output;
        int pin;
        int room;
        const char* name;
    } cases[] = {
        {true, 0, -1, "kept"}, {true, 0, 0, "kept"}, {true, 0, 1, "1"},      {true, 0, 2, "O1"},
        {true, 0, 3, "Ou1"},   {true, 0, 4, "Out1"}, {true, 0, 5, "Out 1"},  {true, 0, 56, "Out 1"},
        {false, 0, 2, "I1"},   {false, 0, 3, "In1"}, {false, 0, 4, "In 1"},  {false, 9, 1, "10"},
        {false, 9, 4, "In10"}, {true, 9, 3, "O10"},  {true, 9, 6, "Out 10"},
    };
    for (const auto& each : cases) {
        AB::PinInfo pin{each.room, "kept"};
        EXPECT_TRUE(each.output ? plugIn.instrument->getOutputPinInfo(each.pin, pin)
                                : plugIn.instrument->getInputPinInfo(each.pin, pin));
        EXPECT_EQ(pin.name, each.name) << each.room;
    }
}

TEST(Editor, LivesFromTheFirstQuestionUntilItIsClosed) {
    TestPlugIn plugIn;
    EditorRect* rect = nullptr;
    ASSERT_EQ(plugIn.host->dispatch(Opcode::GetEditorRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 300);
    EXPECT_EQ(plugIn.openEditor(), 1);
    EXPECT_EQ(plugIn.binding->editorsMade, 1);

    plugIn.host->dispatch(Opcode::CloseEditor);
    EXPECT_EQ(plugIn.openEditor(), 1);
    EXPECT_EQ(plugIn.binding->editorsMade, 2);
}

} // namespace
} // namespace QV::TEST
