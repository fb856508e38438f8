/*
 * Sends a plug-in vendor-specific requests as a host would, and checks the return value, the
 * records filled in and what reaches the instrument. A request's index carries a tag in its upper
 * half, which tells reading, writing and asking for a size apart, and the property's number in its
 * lower half. The last test goes the other way and looks at what the plug-in sends to its host.
 */
#include "TestPlugIn.h"

#include "gp/runtime/Module.h"

#include <atomic>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

constexpr std::int32_t readTag = 0x5156'0000;  // "QV"
constexpr std::int32_t sizeTag = 0x5176'0000;  // "Qv"
constexpr std::int32_t writeTag = 0x7176'0000; // "qv"

// The fixture is itself the plug-in, so tests use `host`, `instrument` and `binding` directly, and
// each test starts with a new one.
class VendorRequest : public testing::Test, public TestPlugIn {
protected:
    // Property 5, for instance, is read with index 0x51560005. The number must fit the lower 16
    // bits, or it would alter the tag.
    std::intptr_t read(int id, void* data) { return host->dispatch(Opcode::VendorSpecific, readTag | id, 0, data); }
    std::intptr_t write(int id, void* data, std::intptr_t size = 0) {
        return host->dispatch(Opcode::VendorSpecific, writeTag | id, size, data);
    }
};

TEST_F(VendorRequest, TellsTheSizesOfKnownProperties) {
    using Info = AB::VendorPropertyInfo;
    // An empty entry means that no size is told, not that the property is missing: 9 and 48 have
    // none, yet both are read further down.
    const std::pair<int, std::optional<Info>> cases[] = {{0, Info{0}}, {1, Info{24}}, {5, Info{280}},      {7, {}},
                                                         {9, {}},      {12, Info{4}}, {13, Info{4, true}}, {48, {}},
                                                         {51, Info{4}}};
    for (const auto& [id, expected] : cases) {
        // Filled with values no property has, so that a refused request can be seen to leave the
        // record alone.
        Info info{999, true};
        EXPECT_EQ(host->dispatch(Opcode::VendorSpecific, sizeTag | id, 0, &info), expected.has_value()) << id;
        EXPECT_EQ(info, expected.value_or(Info{999, true})) << id;
        // The question may also come without a record; the answer is then the return value alone.
        EXPECT_EQ(host->dispatch(Opcode::VendorSpecific, sizeTag | id), expected.has_value()) << id;
    }
}

TEST_F(VendorRequest, RefusesNullPointersAndNegativeSizes) {
    for (int id = 0; id < 64; ++id) {
        EXPECT_EQ(read(id, nullptr), id == 0) << id;
        EXPECT_EQ(write(id, nullptr, 4), 0) << id;
    }
    float value = 1;
    // One record has a good pointer with a negative size, the other a null pointer with a good
    // size. Either fault is enough for a refusal.
    AB::HostStateRecord negative{{&value, -4}}, missing{{nullptr, 4}};
    EXPECT_EQ(write(8, &negative), 0);
    EXPECT_EQ(write(48, &missing), 0);
    EXPECT_EQ(write(34, &value, -16), 0);
}

TEST_F(VendorRequest, AnswersTheHandshakeAlikeInBothDirections) {
    AB::HandshakeRecord byRead, byWrite, unknown{.version = 2};
    // The handshake is written with size 0. Even 24, the size told for this property, is refused.
    EXPECT_EQ(write(1, &byWrite, 24), 0);
    EXPECT_EQ(write(1, &byWrite), 1);
    EXPECT_EQ(read(1, &byRead), 1);
    EXPECT_EQ(read(1, &unknown), 0);
    EXPECT_EQ(byRead.challenge, byWrite.challenge);
    EXPECT_NE(byRead.challenge, unknown.challenge);
}

TEST_F(VendorRequest, ShowsAnyValueWithinTheRoomGiven) {
    std::string text(12, '#');
    AB::ParameterDisplayRequest request{.index = 0, .value = 0.75f, .capacity = 3, .text = text.data()};
    EXPECT_EQ(read(5, &request), 1);
    // With room for three characters the text is cut and gets no closing zero; the remaining nine
    // stay untouched.
    EXPECT_EQ(text, "6.0#########");
    request.capacity = text.size();
    EXPECT_EQ(read(5, &request), 1);
    // With room for all twelve, eight characters and a closing zero are written and the last three
    // are left alone.
    EXPECT_EQ(text, std::string("6.000000\0###", 12));
    request.capacity = 0;
    EXPECT_EQ(read(5, &request), 0);
}

TEST_F(VendorRequest, CarriesStateAndMetadataBothWays) {
    // State is saved through 9 and loaded through 8, while property 48 serves both ways.
    for (const auto& [saveId, loadId] : {std::pair{9, 8}, {48, 48}}) {
        host->setParameter(0, 0.5f);
        AB::HostStateRecord record;
        ASSERT_EQ(read(saveId, &record), 1);
        EXPECT_EQ(record.state.size, 4);

        host->setParameter(0, 0);
        EXPECT_EQ(write(loadId, &record), 1);
        EXPECT_EQ(host->parameter(0), 0.5f);

        record.state.size = 2;
        // Cut to two bytes, the state is still accepted by 8, which reports 2 in `result`, whereas
        // 48 refuses it and the result is 0.
        EXPECT_EQ(write(loadId, &record), loadId == 8);
        EXPECT_EQ(record.result, loadId == 8 ? 2 : 0);
    }
}

// Each of the host's threads copies what it was handed after the answer, while another may be asking already.
TEST_F(VendorRequest, HandsEachThreadThatReadsStateOrMetadataBytesOfItsOwn) {
    host->setParameter(0, 0.5f);
    const auto readBytes = [&](int id) {
        AB::HostStateRecord record;
        EXPECT_EQ(read(id, &record), 1);
        // The bytes are copied only after the answer, so they must outlast requests that other
        // threads make in the meantime.
        const auto* first = static_cast<const std::uint8_t*>(record.state.data);
        return std::vector<std::uint8_t>(first, first + record.state.size);
    };
    const std::vector<std::uint8_t> alone = readBytes(9);
    ASSERT_EQ(alone.size(), 4u);
    ASSERT_EQ(readBytes(48), alone);

    std::atomic<int> differing = 0;
    {
        // Two threads read each property at once. The end of the block joins them before the count
        // is checked.
        std::vector<std::jthread> readers;
        for (const int id : {9, 48, 9, 48})
            readers.emplace_back([&, id] {
                for (int round = 0; round < 500; ++round)
                    differing += readBytes(id) != alone;
            });
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(VendorRequest, PassesOnWholeRecordsOnly) {
    std::array<AB::HostRecord, 3> records{{{1}, {2}, {3}}};
    // The 40 bytes hold only two whole records, so the third does not arrive.
    EXPECT_EQ(write(34, records.data(), 40), 1);
    EXPECT_THAT(instrument->hostRecords, testing::ElementsAre(records[0], records[1]));
    EXPECT_EQ(write(35, records.data(), 16), 0);
}

TEST_F(VendorRequest, SwitchesAnExistingEditorToAllowedViewModes) {
    std::uint32_t compact = 2, forbidden = 1, mode = 9;
    EXPECT_EQ(write(13, &compact, 4), 0);
    EXPECT_EQ(read(13, &mode), 0);

    openEditor();
    // The size has to be exactly 4, even when an editor is open.
    EXPECT_EQ(write(13, &compact, 8), 0);
    EXPECT_EQ(write(13, &compact, 4), 1);
    EXPECT_EQ(write(13, &forbidden, 4), 0);
    EXPECT_EQ(read(13, &mode), 1);
    // The refused mode has left the accepted one in place.
    EXPECT_EQ(mode, compact);
}

TEST_F(VendorRequest, NamesTheSuccessorClass) {
    GP::setApplicationName("Small");
    std::string id(16, '#');
    EXPECT_EQ(host->dispatch(Opcode::VendorSpecific, 0x73744361, fourCharacterCode("FUIX"), id.data()), 0);
    EXPECT_EQ(host->dispatch(Opcode::VendorSpecific, 0x73744341, fourCharacterCode("FUID"), nullptr), 0);
    EXPECT_EQ(host->dispatch(Opcode::VendorSpecific, 0x73744361, fourCharacterCode("FUID"), id.data()), 1);
    // The application's name goes in lower case after "VSTTest": 7 and 5 characters, then four
    // zeros up to 16. The explicit length keeps those zeros in the expected string.
    EXPECT_EQ(id, std::string("VSTTestsmall\0\0\0\0", 16));
}

TEST(VendorNotification, GoesOnlyToHostsThatTakeItAndTheyAreAskedOnce) {
    for (const bool supported : {false, true}) {
        int questions = 0;
        std::vector<std::pair<std::int32_t, std::string>> received;
        const auto answer = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
            const auto* text = static_cast<const char*>(call.data);
            // The data is read as text only once the opcode is known to be this question, since
            // other callbacks need not carry any.
            if (call.opcode == HostOpcode::CanDo && std::string_view(text) == "QVLRVXVendorSpecificCallbacks")
                return ++questions, supported;
            if (call.opcode != HostOpcode::VendorSpecific) return std::nullopt;
            // `value` holds the number of bytes. The length is needed because the data may contain
            // zeros.
            received.emplace_back(call.index, std::string(text, call.value));
            return 1;
        };
        TestPlugIn plugIn({.host = {.onCallback = answer}});
        const std::uint8_t data[] = {'a', 'b'};
        EXPECT_EQ(plugIn.binding->notifyHost(17, data), supported);
        EXPECT_EQ(plugIn.binding->notifyHost(34, data), supported);
        // Succeeds either way: the blob also goes to a host that has declined the notifications,
        // which is why one entry is expected even then.
        EXPECT_TRUE(plugIn.binding->sendHostBlob('1', '2'));

        EXPECT_EQ(questions, 1);
        ASSERT_EQ(received.size(), supported ? 3u : 1u);
        if (supported) {
            // 17 is 0x11 and sits in the lower half of the index.
            EXPECT_EQ(received[0], std::pair(0x5258'0011, std::string("ab")));
        }
        // Two eight-byte numbers, lowest byte first, with the second argument in front. The zero
        // before the 1 is spelled \000, as \01 would be read as a single character.
        EXPECT_EQ(received.back(), std::pair(0x5156'0032, std::string("2\0\0\0\0\0\0\0001\0\0\0\0\0\0\0", 16)));
    }
}

} // namespace
} // namespace QV::TEST
