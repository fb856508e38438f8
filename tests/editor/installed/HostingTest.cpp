// The editor in hosts with all sorts of habits.

#include "EditorRig.h"
#include "support/PrivateHome.h"

#include <sstream>

namespace QV::TEST {
namespace {

using HOST::editorSize;
using HOST::Extent;
using HOST::Opcode;

constexpr Extent defaultViewSize{890, 346};

using Hosting = EditorTest;

std::intptr_t openIn(const InstalledPlugIn& plugIn, std::uintptr_t window) {
    return plugIn.dispatch(Opcode::OpenEditor, 0, 0, reinterpret_cast<void*>(window));
}

void writeRegistry(const std::string& productValues, const std::string& frameworkValues = "") {
    writeFile(homeFolder() / ".config/Quorvel/registry.json", R"({"Software\\Quorvel\\Vantrel": {)" + productValues +
                                                                  R"(}, "Software\\Quorvel\\EffectFramework": {)" +
                                                                  frameworkValues + "}}");
}

TEST(HostingWithoutADisplay, RefusesOnlyTheEditor) {
    const InstalledPlugIn plugIn;
    EXPECT_EQ(editorSize(plugIn), std::nullopt);
    EXPECT_EQ(openIn(plugIn, 1), 0);
    EXPECT_FALSE(plugIn.chunk().empty());
}

/// Standard error without the one line that Qt Quick's image cache may print while the process exits. The cache is a
/// static of Qt's library, which keeps a closed editor's images on a timer of the UI thread, and the thread that ends
/// the process takes it apart; nothing that Qt makes public stops that timer first.
std::string withoutTheImageCacheLine(const std::string& errors) {
    std::istringstream lines(errors);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line != "QObject::~QObject: Timers cannot be stopped from another thread") kept += line + '\n';
    return kept;
}

// Hosts exit with all closed, or with an instance or its editor left open.
TEST(HostingToTheEnd, ExitsCleanlyWhateverIsLeftOpen) {
    enum class Leaves { Nothing, ThePlugIn, TheEditorOpen };
    const auto exitAfterAnEditor = [](Leaves leaves) {
        setenv("MESA_SHADER_CACHE_DIR", VANTREL_SHADER_CACHE, 1);
        const VirtualDisplay display(VirtualDisplay::WindowManager::Openbox);
        auto rig = std::make_unique<EditorRig>(display);
        if (leaves != Leaves::TheEditorOpen) rig->close();
        if (leaves == Leaves::Nothing) rig.reset();
        std::exit(0);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1); // Two of the hosts leave the plug-in behind.
    for (const auto& [leaves, name] : {std::pair{Leaves::Nothing, "nothing open"},
                                       {Leaves::ThePlugIn, "the plug-in"},
                                       {Leaves::TheEditorOpen, "the editor open"}})
        EXPECT_EXIT(exitAfterAnEditor(leaves), testing::ExitedWithCode(0),
                    testing::ResultOf(withoutTheImageCacheLine, testing::Not(testing::HasSubstr("QObject"))))
            << "leaving " << name;
}

TEST_F(Hosting, SurvivesBadParentsASecondOpenAndAHostThatNeverCloses) {
    const InstalledPlugIn plugIn;
    EXPECT_EQ(editorSize(plugIn), (Extent{800, 600}));
    EXPECT_EQ(openIn(plugIn, 0), 0);
    EXPECT_EQ(openIn(plugIn, 0x7654321), 0);

    for (const char* title : {"The first", "The second"}) {
        HOST::Window window(title);
        window.resize(defaultViewSize);
        window.show();
        ASSERT_EQ(openIn(plugIn, window.id()), 1);
        EXPECT_EQ(editorSize(plugIn), defaultViewSize);
        EXPECT_TRUE(waitUntil([&] {
            return testing::Value(window.pixels(100, 12, {1, 1}), testing::ElementsAre(testing::Ne(0u)));
        })) << title;
        // The window goes while the editor is in it.
    }
}

TEST_F(Hosting, ClosingEndsADragAWheelGestureAndAMenu) {
    EditorRig rig(display, {.reenters = true});
    const auto reopen = [&] {
        rig.open();
        return rig.waitUntilDrawn();
    };

    rig.grab(Spots::mix);
    rig.pullUp(10);
    rig.close();
    rig.takeGesture("Mix");
    rig.input({"mouseup", "1"});

    ASSERT_TRUE(reopen());
    rig.moveTo(Spots::feedback);
    rig.input({"click", "4"});
    ASSERT_TRUE(rig.waitFor([&] { return !rig.edits.empty(); }));
    rig.close();
    rig.takeGesture("Feedback");

    ASSERT_TRUE(reopen());
    rig.openMenu(Spots::presetName);
    rig.close();
    EXPECT_TRUE(rig.waitFor([&] { return rig.openMenus() == 0; }));
    EXPECT_THAT(rig.edits, testing::IsEmpty());
}

TEST_F(Hosting, ResizesTheWindowOfAHostThatCannotOrWillNot) {
    for (const bool offers : {false, true}) {
        EditorRig rig(display, {.offersSizeWindow = offers, .refusesSizeWindow = true});
        EXPECT_TRUE(rig.waitFor([&] { return rig.window().size() == defaultViewSize; }));
        EXPECT_EQ(rig.sizeRequests > 0, offers);
    }
}

TEST_F(Hosting, TheCompactViewOfTheMakersHostsHasNoHeader) {
    constexpr std::int32_t writeViewMode = 0x7176'0000 | 13;
    EditorRig rig(display);
    for (auto [mode, height] : {std::pair(2u, 312), std::pair(0u, 346)}) {
        EXPECT_EQ(rig.plugIn().dispatch(Opcode::VendorSpecific, writeViewMode, sizeof mode, &mode), 1);
        EXPECT_TRUE(rig.waitFor([&, height = height] { return rig.window().size() == Extent{890, height}; }));
    }
}

TEST_F(Hosting, LoadsTheSceneFromASourceFolderWithTheDevelopersSwitch) {
    const TemporaryFolder source;
    writeFile(source / "Effects/FXFDelay/src/qt/MainComponent.qml", "import QtQuick; Item { width: 123; height: 45 }");
    const std::string root = R"("FXFSourceRootPath": ")" + source.path().string() + '"';
    writeRegistry(R"("e4f71c9a2d6b08e3f5a1c7d94b2e60a8f3c91d57": 1)", root);

    InstalledPlugIn plugIn;
    HOST::Window window("Vantrel");
    const HOST::OpenEditor editor(plugIn, window);
    EXPECT_EQ(editorSize(plugIn), (Extent{123, 45}));
}

// Twice the pixel ratio and twice the view size fill the same pixels, from different sprite sheets.
TEST_F(Hosting, LooksTheSameAtTwiceThePixelRatio) {
    constexpr Extent doubled{1424, 554};
    const auto picture = [&](const char* ratio, const std::string& viewSize) {
        setenv("QT_SCALE_FACTOR", ratio, 1);
        writeRegistry(R"("DefaultViewSize": )" + viewSize);
        EditorRig rig(display);
        EXPECT_TRUE(rig.waitFor([&] { return rig.window().size() == doubled; }) && rig.waitUntilDrawn());
        // The red glow around "Modern" comes a few frames later.
        EXPECT_TRUE(rig.waitFor([&] {
            const std::uint32_t colour = rig.window().pixels(265, 240, {1, 1}).at(0);
            return (colour >> 16) > (colour & 0xFF) + 10;
        }));
        return rig.window().pixels(0, 0, doubled);
    };
    const auto large = picture("1", "200");
    const auto dense = picture("2", "100");
    ASSERT_EQ(large.size(), 1424u * 554u);
    ASSERT_EQ(dense.size(), large.size());

    const auto red = [](std::uint32_t colour) { return static_cast<int>(colour >> 16); };
    int unlike = 0;
    for (std::size_t i = 0; i < large.size(); ++i)
        unlike += std::abs(red(large[i]) - red(dense[i])) > 96;
    // A few edges differ. One small knob at a wrong frame would be hundreds of pixels.
    EXPECT_LT(unlike, 100);
    EXPECT_NE(large, dense);
}

} // namespace
} // namespace QV::TEST
