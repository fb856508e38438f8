/*
 * Takes the installed plug-in through surroundings that a host may bring: no display, no writable
 * home, a decimal comma, repeated loading, and an exit with the editor open. The first three cases
 * change the environment before they create an instance, then run one short session of two
 * instances that must come out the same each time. The other two watch the process itself, by its
 * threads, descriptors and exit code.
 */
#include "Validation.h"
#include "host/OpenEditor.h"
#include "support/PrivateHome.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <clocale>
#include <cstdlib>
#include <locale>

namespace QV::TEST {
namespace {

using HOST::Opcode;

/// A session in brief: a preset is chosen, edited, saved, and played by another instance.
void expectAWorkingSession() {
    InstalledPlugIn first, second;
    first.dispatch(Opcode::SetProgram, 0, 3);
    EXPECT_EQ(first.text(Opcode::GetProgramName), "Classic Ping Pong");
    first.set("Feedback", 0.625f);
    // The edit comes before the chunk is taken, so the values match only if the chunk carries the
    // edit as well as the program. The text is 120 times the value: 0.625 gives 75.0 % here, and
    // 0.25 gives 30.0 % further down.
    EXPECT_GT(second.setChunk(first.chunk()), 0);
    EXPECT_EQ(second.values(), first.values());
    EXPECT_EQ(second.display("Feedback"), "75.0 %");
    second.resume();
    EXPECT_TRUE(playsNormally(second));
}

void openTheEditor(HOST::Instance& plugIn) {
    HOST::Window window("Host");
    HOST::OpenEditor(plugIn, window).idle();
}

// Reading "fd" opens a descriptor of its own, which is part of each count and so cancels out when
// two are compared.
std::ptrdiff_t countOf(const char* processResource) {
    return std::ranges::distance(
        std::filesystem::directory_iterator(std::filesystem::path("/proc/self") / processResource));
}

TEST(Surroundings, WithoutADisplayCostOnlyTheEditor) {
    for (const char* display : {"", ":65000", "nonsense"}) {
        setenv("DISPLAY", display, 1);
        InstalledPlugIn plugIn;
        EXPECT_FALSE(HOST::editorSize(plugIn)) << display;
        EXPECT_EQ(plugIn.dispatch(Opcode::OpenEditor, 0, 0, &plugIn), 0) << display;
        plugIn.dispatch(Opcode::IdleEditor);
        plugIn.dispatch(Opcode::CloseEditor);
        expectAWorkingSession();
    }
}

TEST(Surroundings, NeedNoHomeToWriteTo) {
    const VirtualDisplay display;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        unsetenv(variable);

    // Not even the superuser can write below /proc. The first is there, the second is missing, the third is a file.
    for (const char* home : {"/proc/sys", "/proc/nobody", "/proc/version"}) {
        SCOPED_TRACE(home);
        setenv("HOME", home, 1);
        expectAWorkingSession();
    }
    InstalledPlugIn plugIn;
    openTheEditor(plugIn);
}

TEST(Surroundings, WithADecimalCommaChangeNoTextAndAreLeftAsTheyAre) {
    constexpr const char* german = "de_DE.UTF-8";
    // Compiling the locale into the private home, with LOCPATH pointing there, frees the test from
    // what the system has installed.
    ChildProcess compiler({"localedef", "--inputfile=de_DE", "--charmap=UTF-8", homeFolder() / german});
    ASSERT_EQ(compiler.wait(), 0) << compiler.errors();
    setenv("LOCPATH", homeFolder().c_str(), 1);
    setenv("LC_ALL", german, 1);
    const auto hostsText = [] { return std::to_string(0.5).substr(0, 3); };

    // A host that ignores the user's locale, then one that follows it.
    for (const bool follows : {false, true}) {
        // Making a named locale global also sets the C locale, so it must happen before the
        // instance is created.
        if (follows) std::locale::global(std::locale(german));
        InstalledPlugIn plugIn;
        expectAWorkingSession();
        // A parser that follows the locale would stop at the point and read 0.
        std::string typed = "0.25";
        EXPECT_TRUE(plugIn.dispatch(Opcode::SetParameterFromText, plugIn.parameterIndex("Feedback"), 0, typed.data()));
        EXPECT_EQ(plugIn.display("Feedback"), "30.0 %");

        for (std::int32_t program = 0; program < factoryPresetCount; ++program) {
            plugIn.dispatch(Opcode::SetProgram, 0, program);
            for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index)
                EXPECT_THAT(plugIn.text(Opcode::GetParameterDisplay, index), testing::Not(testing::HasSubstr(",")));
        }
        EXPECT_EQ(hostsText(), follows ? "0,5" : "0.5");
    }
}

TEST(LoadingAndUnloading, LeavesNoThreadOrDescriptorBehind) {
    const VirtualDisplay display;
    const auto loadAndUnload = [] {
        const HOST::Library library(installedLibraryPath());
        HOST::Instance plugIn(library.mainEntry());
        openTheEditor(plugIn);
        plugIn.resume();
        EXPECT_TRUE(isSound(playBlock(plugIn, noise(256, 1, 0.5f))));
    };

    // A scanner's visit, then a round that starts what stays: the UI thread, and those of Qt and the graphics driver.
    EXPECT_TRUE(HOST::Library(installedLibraryPath()).mainEntry());
    loadAndUnload();
    const auto threads = countOf("task"), descriptors = countOf("fd");
    loadAndUnload();
    EXPECT_TRUE(waitUntil([&] { return countOf("task") <= threads; })) << countOf("task") << " after " << threads;
    EXPECT_LE(countOf("fd"), descriptors);
}

[[noreturn]] void exitWithTheEditorOpen() {
    struct Track {
        InstalledPlugIn plugIn;
        HOST::Window window{"Host"};
        HOST::OpenEditor editor{plugIn, window};
    };
    const VirtualDisplay display;

    // A global that is older than the library's own outlasts them all.
    static std::unique_ptr<Track> track;
    // The library is loaded only now, after the pointer's destructor was registered. Exit works
    // backwards, so the library's own globals go first and the editor is closed after them. The
    // display is a local, which exit does not destroy, so it is still there.
    track = std::make_unique<Track>();
    for (int program = 0; program < 8; ++program) {
        track->plugIn.dispatch(Opcode::SetProgram, 0, program);
        track->editor.idle();
    }
    std::exit(0);
}

TEST(HostProcess, MayExitWithTheEditorOpenAndCloseItFromAGlobal) {
    // This style starts the test program afresh for the child, which so inherits no library or
    // thread from earlier tests and reads LSAN_OPTIONS at its start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1); // Leaving Qt behind is the point.
    EXPECT_EXIT(exitWithTheEditorOpen(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QV::TEST
