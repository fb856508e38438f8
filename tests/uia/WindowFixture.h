#pragma once

#include "Desktop.h"
#include "uia/app/Application.h"
#include "uia/native/WindowDescription.h"
#include "uia/windows/Window.h"

namespace QV::TEST {

/// The running framework on a display with a window manager, and a window to be opened there.
class WindowFixture : public Desktop {
protected:
    explicit WindowFixture(const char* scale = "1") : Desktop(VirtualDisplay::WindowManager::Openbox, scale) {
        EXPECT_TRUE(UIA::initialize());
        module.setApplication(std::make_unique<Recorder<UIA::Application>>());
    }
    ~WindowFixture() override { UIA::shutdown(); }

    void open(const UIA::WindowDescription& description = {
                  .size = UIA::Size{400, 300}, .position = UIA::Point{200, 100}, .perMonitorDpi = true}) {
        ASSERT_TRUE(createNativeWindow(window, description));
        ASSERT_TRUE(pumpUntil([&] { return window.count(UIA::EventPaint) && window.count(UIA::EventActivated); }));
    }

    UIA::DETAIL::WindowImpl& impl() const { return *window.impl(); }
    Recorder<UIA::Application>& application() const {
        return dynamic_cast<Recorder<UIA::Application>&>(*module.application());
    }

    /// For what a window manager does in its own time.
    template <typename Reader, typename Value>
    static testing::AssertionResult becomes(Reader read, const Value& expected) {
        if (pumpUntil([&] { return read() == expected; })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "it is " << testing::PrintToString(read());
    }

    PlainModule module;
    Recorder<UIA::Window> window;
};

} // namespace QV::TEST
