/*
 * Checks how the library starts and stops, how failed assertions, message boxes and the log
 * behave, and how a scope sets up the floating-point unit. Library state and the message box
 * handler belong to the whole process, so a test that starts the library here also stops it, and
 * one that installs a handler sets it back to null. Code that is meant to end the process runs
 * inside EXPECT_EXIT, whose child process keeps the damage away from the other tests.
 */
#include "gp/machine/SystemInfo.h"
#include "gp/machine/VolumeInfo.h"
#include "gp/runtime/Assertion.h"
#include "gp/runtime/AudioThread.h"
#include "gp/runtime/Library.h"
#include "gp/runtime/Log.h"
#include "gp/runtime/MessageBox.h"
#include "gp/runtime/Module.h"
#include "gp/system/FileTypes.h"
#include "platform/os/FourCharCode.h"
#include "support/FakeSystem.h"

#include <fpu_control.h>
#include <gmock/gmock.h>
#include <pthread.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <limits>

namespace QV::GP {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;

constexpr std::uint32_t productCode = PLATFORM::fourCharCode("Qv$B");

TEST(Library, StartsAndStopsRepeatedly) {
    const TEST::FakeSystem system({{"proc/self/mountinfo", "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"}});
    // Begins from a stopped library whatever ran before in this process, since a second start
    // without a stop is fatal.
    terminate();
    for (int start = 0; start < 2; ++start) {
        // The first start passes 300 characters and 256 of them are kept. The second expects the
        // same name again, so it has to outlive terminate().
        ASSERT_TRUE(initialize(productCode, start == 0 ? std::string(300, 'n') : ""));
        EXPECT_EQ(applicationName(), std::string(256, 'n'));
        EXPECT_EQ(processElevated(), geteuid() == 0);
        EXPECT_FALSE(isShuttingDown());
        EXPECT_GE(SystemInfo::survey().processors.cores, 1);
        EXPECT_GE(VolumeInfo::count(), 1);
        EXPECT_EQ(FileTypes::getPrimaryExtension(nullptr), "*");

        // Stopping empties the volume list, and the next pass expects it to be filled again.
        terminate();
        EXPECT_TRUE(isShuttingDown());
        EXPECT_EQ(VolumeInfo::count(), 0);
    }
}

TEST(Library, StartsOnAMachineThatTellsNothingAboutItself) {
    const TEST::FakeSystem bare;
    EXPECT_TRUE(initialize(productCode));
    EXPECT_GE(SystemInfo::survey().processors.packages, 1);
    terminate();
}

TEST(Library, UndoesAStartThatFails) {
    const auto startWithoutThreads = [] {
        pthread_attr_t impossible;
        pthread_attr_init(&impossible);
        // No address space holds a stack of 2^60 bytes, so a thread created with default
        // attributes fails to start, and initialize() with it.
        pthread_attr_setstacksize(&impossible, std::size_t{1} << 60);
        pthread_setattr_default_np(&impossible);
        // The built-in file type is asked for only after the start has failed. Finding none shows
        // that what was already set up has been taken down again.
        const bool undone = !initialize(productCode) && !FileTypes::builtin(FileTypes::Builtin::Wav);
        std::_Exit(undone ? 0 : 2);
    };
    EXPECT_EXIT(startWithoutThreads(), ExitedWithCode(0), "");
}

TEST(Library, TreatsASecondStartAsFatal) {
    // The comma operator runs both starts in one statement. The first must succeed, as its name
    // stands in front of the error that the second prints.
    EXPECT_EXIT((initialize(productCode, "Vantrel"), initialize(productCode)), ExitedWithCode(1), "^Vantrel: Error ");
}

TEST(Assertion, ReportsOnlyTextsThatLookSoundAndEndsTheProcess) {
    EXPECT_EXIT(Assertion::fail("a", 7, "x"), ExitedWithCode(1), ": Error a:7\n\nx\n$");
    // A file name with bytes outside ASCII is shown as (null), and a message of 1024 characters is
    // left out altogether.
    EXPECT_EXIT(Assertion::fail("caf\xC3\xA9", 7, std::string(1024, 'x').c_str()), ExitedWithCode(1),
                ": Error \\(null\\):7\n$");
}

TEST(Assertion, ShowsNoSecondBox) {
    // The handler fails while it shows the first failure. The second one must go straight to the
    // error output and end the process, or the two would call each other without end.
    setMessageBoxHandler([](const MessageBoxRequest&) -> std::optional<MessageBoxButton> {
        Log::print("", "box");
        Assertion::fail("second", 2);
    });
    EXPECT_EXIT(Assertion::fail("first", 1), ExitedWithCode(1), "^box\nError second:2\n$");
    setMessageBoxHandler(nullptr);
}

TEST(MessageBox, OffersTheKindsButtonsWithAValidDefault) {
    using enum MessageBoxButton;
    // Static, so that the handler can write to it without a capture.
    static MessageBoxRequest shown;
    setMessageBoxHandler(
        [](const MessageBoxRequest& request) { return std::optional((shown = request).buttons.back()); });
    // The byte 0xFF is no UTF-8 and is dropped from the text. The handler answers with the last
    // button, which is Cancel here.
    EXPECT_EQ(showMessageBox("Sa\xFFve?", MessageBoxKind::YesNoCancel, No, MessageBoxIcon::Question, "Title"), Cancel);
    EXPECT_THAT(shown,
                testing::FieldsAre("Title", "Save?", ElementsAre(Yes, No, Cancel), No, MessageBoxIcon::Question));
    // Yes is not among Retry and Cancel, so the default falls back to the first button. Icon 9 is
    // outside the enumeration and becomes None, and the title left out becomes the application's
    // name.
    showMessageBox("", MessageBoxKind::RetryCancel, Yes, MessageBoxIcon{9});
    EXPECT_THAT(shown,
                testing::FieldsAre(applicationName(), "", ElementsAre(Retry, Cancel), Retry, MessageBoxIcon::None));

    setMessageBoxHandler(nullptr);
    // With no handler the default button is the answer.
    EXPECT_EQ(showMessageBox("Nobody sees this", MessageBoxKind::YesNo, No), No);
}

TEST(Log, PrintsOnlyEnabledChannels) {
    testing::internal::CaptureStderr();
    // A leading plus enables a channel and puts its name before the text. "-GP.X" and "GP.X" print
    // nothing, and a plus without a name prints the bare text.
    for (const char* channel : {"+GP.X", "-GP.X", "GP.X", "", "+"})
        Log::print(channel, "hello");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GP.X: hello\nhello\nhello\n");
}

fpu_control_t x87Control() {
    fpu_control_t control = 0;
    _FPU_GETCW(control);
    return control;
}

TEST(FloatingPointSetup, SilencesTrapsAndDenormalsUntilItsScopeEnds) {
    // Rounding, traps and x87 precision are all moved away from their defaults first, so that a
    // scope that restored mere defaults would be noticed.
    std::fesetround(FE_UPWARD);
    feenableexcept(FE_DIVBYZERO);
    // The extended setting has both precision bits set, so they are cleared before the pattern for
    // 53-bit mantissas goes in.
    const auto hostX87 = static_cast<fpu_control_t>((x87Control() & ~_FPU_EXTENDED) | _FPU_DOUBLE);
    _FPU_SETCW(hostX87);
    const unsigned hostSettings = _mm_getcsr();
    {
        const ScopedFloatingPointSetup setup;
        // 0x1F80 masks all six exceptions, 0x8000 flushes denormal results to zero and 0x0040
        // reads denormal operands as zero. Together they make 0x9FC0, with rounding to nearest and
        // no status flag set.
        EXPECT_EQ(_mm_getcsr(), 0x9FC0);
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(fegetexcept(), 0);
        // All six exceptions masked, rounding to nearest, 64-bit mantissas.
        EXPECT_EQ(x87Control() & 0x0F3F, 0x033F);
        // Taken at its value, about 1.4e-45, the divisor would give a finite 7e34. Infinity shows
        // that it was read as zero. Volatile keeps the compiler from working out the quotient
        // beforehand.
        volatile float denormal = std::numeric_limits<float>::denorm_min();
        EXPECT_EQ(1e-10f / denormal, std::numeric_limits<float>::infinity());
    }
    // The whole register is compared, so the status flags raised inside the scope must be gone as
    // well.
    EXPECT_EQ(_mm_getcsr(), hostSettings);
    EXPECT_EQ(x87Control(), hostX87);
    std::fesetenv(FE_DFL_ENV);
}

} // namespace
} // namespace QV::GP
