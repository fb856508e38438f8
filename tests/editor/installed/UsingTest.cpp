// What a musician does with the editor, as the host and the disk see it.

#include "EditorRig.h"
#include "support/PrivateHome.h"
#include "support/Signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>

#include <limits>

namespace QV::TEST {
namespace {

using HOST::Extent;
using HOST::KeyStroke;
using HOST::Opcode;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float tolerance = 1e-4f;
constexpr std::uint8_t spaceKey = 65;
constexpr std::uint8_t f5Key = 71;

enum class Host { Plain, Demanding };

/// Sets the double-click time of the editor's application, on the thread that it lives on, and answers the old one.
int setDoubleClickInterval(int milliseconds) {
    int old = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            old = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(milliseconds);
        },
        Qt::BlockingQueuedConnection);
    return old;
}

/// The demanding host makes its instances on another thread, calls back in from every callback, plays audio, and has
/// a second editor open, which must notice nothing.
class UsingTheEditor : public EditorTest, public testing::WithParamInterface<Host> {
protected:
    UsingTheEditor() {
        const bool demanding = GetParam() == Host::Demanding;
        const HostManners manners{.createsOnAnotherThread = demanding, .reenters = demanding};
        if (demanding) bystander_.emplace(display, manners);
        rig.emplace(display, manners);
        if (demanding) audio_ = std::jthread([this](std::stop_token stop) { play(stop); });
    }

    ~UsingTheEditor() override {
        if (!bystander_) return;
        EXPECT_TRUE(bystander_->waitFor([] { return true; }));
        EXPECT_THAT(bystander_->edits, IsEmpty());
        EXPECT_THAT(bystander_->window().keys(), IsEmpty());
        EXPECT_EQ(bystander_->window().size(), (Extent{890, 346}));
    }

    InstalledPlugIn& plugIn() { return rig->plugIn(); }
    std::string presetName() { return plugIn().text(Opcode::GetProgramName); }

    /// The host has to be told, too.
    bool presetBecomes(const std::string& name) {
        const bool told = rig->waitFor([&] { return presetName() == name && rig->displayUpdates > 0; });
        rig->displayUpdates = 0;
        return told;
    }

    bool dialogShows(bool shows) {
        return rig->waitFor([&] { return rig->showsDialog() == shows; });
    }

    /// The keys that went down or up in the host since the last call. F5, which nothing here wants, marks the end.
    std::vector<KeyStroke> takeHostKeys() {
        const auto& all = rig->window().keys();
        rig->input({"key", "F5"});
        EXPECT_TRUE(rig->waitFor([&] { return all.size() > keysTaken_ && all.back() == KeyStroke{f5Key, false}; }));
        const std::size_t first = std::exchange(keysTaken_, all.size());
        return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end() - 2};
    }

    std::optional<EditorRig> rig;

private:
    void play(std::stop_token stop) {
        while (!stop.stop_requested()) {
            Signal left(256), right(256);
            plugIn().processStereo(left, right);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::optional<EditorRig> bystander_;
    std::jthread audio_;
    std::size_t keysTaken_ = 0;
};

INSTANTIATE_TEST_SUITE_P(, UsingTheEditor, testing::Values(Host::Plain, Host::Demanding),
                         [](const auto& each) { return each.param == Host::Plain ? "PlainHost" : "DemandingHost"; });

TEST_P(UsingTheEditor, EveryKindOfControlMakesOneGesture) {
    // 200 steps of two pixels, and five times as many with Shift. A notch of the wheel is 7.5 steps.
    const float mix = plugIn().get("Mix");
    rig->drag(Spots::mix, 40);
    EXPECT_NEAR(rig->takeGesture("Mix"), mix + 0.1f, tolerance);
    rig->input({"keydown", "shift"});
    rig->drag(Spots::mix, -40);
    rig->input({"keyup", "shift"});
    EXPECT_NEAR(rig->takeGesture("Mix"), mix + 0.08f, tolerance);
    rig->input({"click", "4"});
    EXPECT_NEAR(rig->takeGesture("Mix"), mix + 0.12f, tolerance);
    EXPECT_NEAR(plugIn().get("Mix"), mix + 0.12f, tolerance);

    ASSERT_EQ(plugIn().get("Stereo Mode"), 0);
    rig->click(Spots::stereoMode);
    EXPECT_EQ(rig->takeGesture("Stereo Mode"), 0.5f);
    const int timeMode = static_cast<int>(std::lround(plugIn().get("Time Mode") * 3));
    rig->click(Spots::nextTimeMode);
    EXPECT_NEAR(rig->takeGesture("Time Mode"), static_cast<float>((timeMode + 1) % 4) / 3, tolerance);
    // Hosts that re-read nothing on a display update must not go on showing the time as it was before.
    ASSERT_EQ(rig->toldAlong.size(), 1u);
    EXPECT_EQ(rig->toldAlong[0].index, plugIn().parameterIndex("Delay Time"));
    EXPECT_EQ(rig->toldAlong[0].option, plugIn().get("Delay Time"));

    rig->drag(Spots::styleLever, -45);
    EXPECT_EQ(rig->takeGesture("Mode"), 0.5f);

    // The filter's knobs take the place of the dead ones, and of the phaser's.
    const std::uint32_t deadKnob = rig->colourAt(Spots::firstModulationKnob);
    rig->click(Spots::filterLabel);
    EXPECT_EQ(rig->takeGesture("Modulation"), 1);
    ASSERT_TRUE(rig->waitFor([&] { return rig->colourAt(Spots::firstModulationKnob) != deadKnob; }));
    const float cutoff = plugIn().get("Cutoff");
    rig->drag(Spots::firstModulationKnob, 20);
    EXPECT_NEAR(rig->takeGesture("Cutoff"), cutoff + 0.05f, tolerance);

    // Control and a click is the default, a double click the preset's value.
    rig->click(Spots::nextPreset);
    ASSERT_TRUE(presetBecomes("Vintage Darkness"));
    const float feedbackOfPreset = plugIn().get("Feedback");
    ASSERT_GT(feedbackOfPreset, 0);
    rig->moveTo(Spots::feedback);
    rig->input({"keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    EXPECT_EQ(rig->takeGesture("Feedback"), 0);
    rig->click(Spots::barePanel);
    rig->moveTo(Spots::feedback);
    // The window manager holds a click on the window until it has seen it, and the server drops a second press of the
    // same button that comes in meanwhile. So the second click waits for the first, and no double-click time runs out.
    const int doubleClickInterval = setDoubleClickInterval(std::numeric_limits<int>::max());
    rig->input({"click", "1"});
    rig->takeGesture("Feedback");
    rig->input({"click", "1"});
    EXPECT_NEAR(rig->takeGesture("Feedback"), feedbackOfPreset, tolerance);
    setDoubleClickInterval(doubleClickInterval);
    EXPECT_THAT(rig->edits, IsEmpty());
}

TEST_P(UsingTheEditor, PresetsAreChosenComparedSavedReplacedAndDeleted) {
    rig->click(Spots::nextPreset);
    ASSERT_TRUE(presetBecomes("Vintage Darkness"));
    rig->clickLastEntry(Spots::presetName);
    ASSERT_TRUE(presetBecomes("Clouds"));

    const float mixOfA = plugIn().get("Mix");
    rig->choose(Spots::fileMenu, {{"Down", "Down"}}); // Copy A to B
    rig->click(Spots::compareSwitch);
    ASSERT_TRUE(presetBecomes("Clouds"));
    rig->drag(Spots::mix, -40);
    const float mixOfB = rig->takeGesture("Mix");
    for (const float mix : {mixOfA, mixOfB}) {
        rig->click(Spots::compareSwitch);
        ASSERT_TRUE(rig->waitFor([&] { return std::abs(plugIn().get("Mix") - mix) < tolerance; }));
    }

    const auto file = homeFolder() / "Documents/Quorvel/Vantrel/my echo.qvfx";
    rig->choose(Spots::fileMenu, {{"Down"}}); // Save As...
    ASSERT_TRUE(dialogShows(true));
    rig->input({"type", "my echo"});
    rig->input({"key", "Return"});
    ASSERT_TRUE(presetBecomes("my echo"));
    const std::string firstVersion = readFile(file);

    // Return does not replace a preset; the button does.
    ASSERT_TRUE(dialogShows(false));
    rig->drag(Spots::mix, 20);
    const float replacedMix = rig->takeGesture("Mix");
    rig->choose(Spots::fileMenu, {{"Down"}});
    ASSERT_TRUE(dialogShows(true));
    rig->input({"key", "Return"});
    takeHostKeys();
    EXPECT_EQ(readFile(file), firstVersion);
    rig->click(Spots::confirmButton);
    ASSERT_TRUE(dialogShows(false));

    rig->choose(Spots::presetName, {{"Down"}, {}}); // Factory Presets, the first
    ASSERT_TRUE(presetBecomes("INIT - Vantrel"));
    rig->choose(Spots::presetName, {{"Down", "Down"}, {}}); // User Presets, the only one
    ASSERT_TRUE(presetBecomes("my echo"));
    EXPECT_NEAR(plugIn().get("Mix"), replacedMix, tolerance);

    for (const std::string answer : {"Escape", "Return"}) {
        EXPECT_TRUE(std::filesystem::exists(file));
        rig->choose(Spots::fileMenu, {{"Down", "Down"}}); // Delete
        ASSERT_TRUE(dialogShows(true));
        rig->input({"key", answer});
        ASSERT_TRUE(dialogShows(false));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_P(UsingTheEditor, SpaceReachesTheHostUnlessANameIsBeingTyped) {
    ASSERT_EQ(ChildProcess({"setxkbmap", "us", "-variant", "intl"}).wait(), 0);
    const auto oneSpace = ElementsAre(KeyStroke{spaceKey, true}, KeyStroke{spaceKey, false});
    rig->moveTo(Spots::barePanel);
    rig->input({"key", "space"});
    EXPECT_THAT(takeHostKeys(), oneSpace) << "with the pointer over the editor";
    rig->input({"click", "1", "key", "space"});
    EXPECT_THAT(takeHostKeys(), oneSpace) << "with the focus in the editor";

    rig->choose(Spots::fileMenu, {{"Down"}});
    ASSERT_TRUE(dialogShows(true));
    takeHostKeys();
    rig->input({"mousemove", "0", "0", "type", "a b"});
    rig->input({"key", "BackSpace", "dead_acute", "e"});
    EXPECT_THAT(takeHostKeys(), IsEmpty());

    // The dialog must not take the keyboard back from a window that the user has turned to.
    HOST::Window other("Another window");
    other.resize({100, 100});
    other.show();
    const auto otherHasFocus = [&] { return std::stoul(display.xdotool({"getwindowfocus", "-f"})) == other.id(); };
    ASSERT_TRUE(rig->waitFor(otherHasFocus));
    rig->input({"windowmove", std::to_string(other.id()), "0", "0", "key", "space"});
    ASSERT_TRUE(rig->waitFor([&] { return other.processEvents(), other.keys().size() == 2; }));
    EXPECT_TRUE(otherHasFocus());

    rig->click(Spots::confirmButton);
    ASSERT_TRUE(presetBecomes("a é"));
    rig->input({"key", "space"});
    EXPECT_THAT(takeHostKeys(), oneSpace) << "after the dialog";
}

TEST_P(UsingTheEditor, TheHostsWindowFollowsTheViewSizeWithoutShrinking) {
    EXPECT_EQ(rig->window().size(), (Extent{890, 346}));

    // By their place in the menu, and in an order that leads through every rounded height.
    const std::pair<std::size_t, Extent> sizes[] = {
        {3, {1246, 484}}, {2, {1068, 415}}, {1, {890, 346}}, {4, {1424, 554}}, {0, {712, 277}}};
    for (const auto& [place, size] : sizes) {
        rig->choose(Spots::fileMenu, {{"Up", "Up"}, std::vector<std::string>(place, "Down")});
        ASSERT_TRUE(rig->waitFor([&, size = size] { return rig->window().size() == size; })) << place;
        EXPECT_EQ(HOST::editorSize(plugIn()), size);
    }

    rig->close();
    rig->open();
    EXPECT_EQ(HOST::editorSize(plugIn()), (Extent{712, 277}));
}

} // namespace
} // namespace QV::TEST
