/*
 * Posts bursts of editor edits to the UI thread and checks which begin, value and end callbacks
 * reach the host, and when. Each burst runs as one posted task against the binding, while the
 * host's callback handler writes what it is told into a list shared under a mutex. That list must
 * stay empty until the test dispatches a request, and the dispatch must then deliver the shortened
 * sequence.
 */
#include "TestPlugIn.h"

#include "qt/ApplicationHolder.h"
#include "support/WaitUntil.h"
#include "uia/app/Application.h"

#include <mutex>

namespace QV::TEST {
namespace {

using AB::ParameterSource;
using PLATFORM::callOnUiThread;

/// One callback of an edit, as the host sees it.
struct Told {
    HostOpcode opcode;
    std::int32_t index;
    // Stays 0 for begin and end, so that the defaulted comparison does not depend on an unused
    // value.
    float value = 0;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& told, std::ostream* out) {
    *out << (told.opcode == HostOpcode::BeginEdit ? "begin "
             : told.opcode == HostOpcode::EndEdit ? "end "
                                                  : "value ")
         << told.index << (told.opcode == HostOpcode::Automate ? " " + std::to_string(told.value) : "");
}

Told begin(std::int32_t index) {
    return {HostOpcode::BeginEdit, index};
}
Told value(std::int32_t index, float value) {
    return {HostOpcode::Automate, index, value};
}
Told end(std::int32_t index) {
    return {HostOpcode::EndEdit, index};
}

/// A gesture that moves a parameter through `steps` values, the last of them 1.
std::vector<Told> drag(std::int32_t index, int steps) {
    // `drag(1, 4)` gives begin, 0.25, 0.5, 0.75, 1, end. The last step divides `steps` by itself,
    // so it is exactly 1 and can be compared without a tolerance.
    std::vector edits{begin(index)};
    for (int step = 1; step <= steps; ++step)
        edits.push_back(value(index, static_cast<float>(step) / static_cast<float>(steps)));
    edits.push_back(end(index));
    return edits;
}

struct Burst {
    const char* what;
    std::vector<Told> edits;
    std::vector<Told> told;
};

void PrintTo(const Burst& burst, std::ostream* out) {
    *out << burst.what;
}

// A value replaces a waiting value of its own parameter and keeps that one's place, unless a begin
// or end of the same parameter lies between them. In the last burst 0.2 takes the place of 0.1,
// ahead of parameter 2's 0.3, although it was made after `end(2)`.
const Burst bursts[] = {
    {"a drag", drag(1, 20'000), {begin(1), value(1, 1), end(1)}},
    {"values of two parameters in turn",
     {value(1, 0.1f), value(2, 0.5f), value(1, 0.2f), value(2, 0.6f)},
     {value(1, 0.2f), value(2, 0.6f)}},
    {"gestures one after another",
     {begin(1), value(1, 0.1f), end(1), begin(1), value(1, 0.2f), end(1)},
     {begin(1), value(1, 0.1f), end(1), begin(1), value(1, 0.2f), end(1)}},
    {"values before, in and after a gesture",
     {value(1, 0.1f), value(1, 0.2f), begin(1), value(1, 0.3f), value(1, 0.4f), end(1), value(1, 0.5f)},
     {value(1, 0.2f), begin(1), value(1, 0.4f), end(1), value(1, 0.5f)}},
    {"a gesture of another parameter in between",
     {begin(2), value(1, 0.1f), value(2, 0.3f), end(2), value(1, 0.2f)},
     {begin(2), value(1, 0.2f), value(2, 0.3f), end(2)}},
};

/// Edits made as input events on the UI thread with no host call under way wait for the host's next call.
class WaitingEdits : public testing::TestWithParam<Burst> {
protected:
    WaitingEdits() {
        callOnUiThread([this] {
            holder_.emplace("test");
            application_.emplace();
        });
        plugIn.emplace(PlugInOptions{
            .host = observedBy([this](const HOST::Callback& call) {
                if (call.opcode != HostOpcode::BeginEdit && call.opcode != HostOpcode::Automate &&
                    call.opcode != HostOpcode::EndEdit)
                    return;
                const std::scoped_lock lock(mutex_);
                // `option` is read for values alone; begin and end store 0, to match what
                // `begin()` and `end()` build.
                told_.push_back({call.opcode, call.index, call.opcode == HostOpcode::Automate ? call.option : 0});
            })});
    }

    ~WaitingEdits() override {
        // The plug-in goes first: its callback handler uses `mutex_` and `told_`, which are
        // declared after `plugIn` and would otherwise be destroyed before it.
        plugIn.reset();
        callOnUiThread([this] {
            // The reverse of the order in which they were made, on the same thread.
            application_.reset();
            holder_.reset();
        });
    }

    void asInputEvent(const std::vector<Told>& edits) {
        // The task holds `done` and `edits` by reference, so this function has to wait for the
        // task before it returns.
        std::atomic<bool> done = false;
        application_->post([&] {
            for (const Told& edit : edits)
                switch (edit.opcode) {
                case HostOpcode::BeginEdit: plugIn->binding->beginEdit(edit.index, ParameterSource::Editor); break;
                case HostOpcode::EndEdit: plugIn->binding->endEdit(edit.index, ParameterSource::Editor); break;
                default: plugIn->binding->parameterChanged(edit.index, edit.value, ParameterSource::Editor);
                }
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    }

    std::vector<Told> told() {
        const std::scoped_lock lock(mutex_);
        return told_;
    }

    std::optional<TestPlugIn> plugIn;

private:
    std::optional<qv::qt::ApplicationHolder> holder_;
    std::optional<UIA::Application> application_;
    std::mutex mutex_;
    std::vector<Told> told_;
};

TEST_P(WaitingEdits, TellTheHostTheLatestValueOfEachParameterWithinEachGesture) {
    plugIn->host->dispatch(Opcode::GetProgram); // the host has the record
    asInputEvent(GetParam().edits);
    EXPECT_THAT(told(), testing::IsEmpty());
    plugIn->host->dispatch(Opcode::GetProgram);
    EXPECT_THAT(told(), testing::ElementsAreArray(GetParam().told)) << GetParam().what;

    // What went out is no longer waiting: a value after it is a value of its own.
    asInputEvent({value(1, 0.75f), value(1, 0.25f)});
    plugIn->host->dispatch(Opcode::GetProgram);
    EXPECT_EQ(told().back(), value(1, 0.25f));
    // One more, not two: 0.25 replaced 0.75 while both waited. After the drag, 3 callbacks become
    // 4.
    EXPECT_EQ(told().size(), GetParam().told.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Bursts, WaitingEdits, testing::ValuesIn(bursts));

} // namespace
} // namespace QV::TEST
