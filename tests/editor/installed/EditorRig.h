#pragma once

#include "host/OpenEditor.h"
#include "plugin/InstalledPlugIn.h"
#include "support/QtWarnings.h"
#include "support/VirtualDisplay.h"

#include <QWindow>
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace QV::HOST {
inline void PrintTo(const Extent& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}
} // namespace QV::HOST

namespace QV::TEST {

/// A place in the editor at a view size of 100 %.
struct Spot {
    int x = 0;
    int y = 0;
};

namespace Spots {
constexpr Spot fileMenu{15, 12};
constexpr Spot nextPreset{251, 13};
constexpr Spot presetName{330, 13};
constexpr Spot compareSwitch{453, 13};
constexpr Spot mix{278, 217};
constexpr Spot feedback{432, 217};
constexpr Spot delayTime{356, 138};
constexpr Spot nextTimeMode{386, 69};
constexpr Spot stereoMode{354, 249};
constexpr Spot styleLever{176, 142};
constexpr Spot filterLabel{566, 166};
constexpr Spot firstModulationKnob{536, 217};
constexpr Spot confirmButton{453, 195};
constexpr Spot barePanel{60, 100};
constexpr Spot wordMark{120, 50};
} // namespace Spots

/// What the screen shows at a spot of the editor that fills the window from its top left corner, at any view size, as
/// 0xRRGGBB; 0 unless it is on show.
std::uint32_t colourAt(const HOST::Window& window, Spot spot);
/// Whether the editor in that window is drawn, its last knob included.
bool showsDrawnEditor(const HOST::Window& window);

/// A desktop with a window manager. Whatever Qt or QML complains of on it fails the test.
class EditorTest : public testing::Test {
protected:
    EditorTest();
    ~EditorTest() override;

    VirtualDisplay display{VirtualDisplay::WindowManager::Openbox};
    QtWarnings warnings;
};

struct HostManners {
    bool createsOnAnotherThread = false;
    /// Calls back into the plug-in from every callback of the editor's.
    bool reenters = false;
    bool offersSizeWindow = true;
    bool refusesSizeWindow = false;
    /// Opens the editor in a Qt window of its own application, inside its Qt top-level, as a Qt host does.
    bool framesInQt = false;
    /// Answers a display update by idling the open editor from inside the callback, as older hosts did. A Qt host runs
    /// its events there too.
    bool idlesOnDisplayUpdate = false;
};

/// The installed plug-in with its editor on show, and a user's hands. The test's thread is the host's UI thread.
class EditorRig {
public:
    explicit EditorRig(const VirtualDisplay& display, HostManners manners = {});
    ~EditorRig();
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    InstalledPlugIn& plugIn() { return *plugIn_; }
    HOST::Window& window() { return window_; }

    void open();
    void close();

    /// Idles the editor until the condition holds.
    [[nodiscard]] bool waitFor(const std::function<bool()>& condition);
    [[nodiscard]] bool waitUntilDrawn();
    std::uint32_t colourAt(Spot spot) const;
    bool showsDialog() const;

    /// Sends real input. A Qt host runs its events meanwhile, as its event loop would.
    void input(std::vector<std::string> xdotoolArguments);
    void moveTo(Spot spot);
    void click(Spot spot);

    /// Presses the button there and waits for the host to hear of it.
    void grab(Spot spot);
    /// Moves the pointer up and waits for the value to follow.
    void pullUp(int pixels);
    void drag(Spot spot, int pixelsUp);

    /// Waits for the end of a gesture, checks that it is whole and about that parameter, and answers its last value.
    /// Other values that the host was told of meanwhile, without gestures of their own, go to `toldAlong`.
    float takeGesture(std::string_view parameter);
    std::vector<HOST::Callback> toldAlong;

    void openMenu(Spot spot);
    /// Each group of keys but the last opens a submenu.
    void choose(Spot menu, const std::vector<std::vector<std::string>>& keyGroups);
    void clickLastEntry(Spot menu);
    /// Points at the menu's first entry until its submenu opens, and clicks the first entry there.
    void clickFirstEntryOfFirstSubmenu(Spot menu);
    std::size_t openMenus() const { return menus().size(); }

    std::vector<HOST::Callback> edits;
    /// Also counted on the plug-in's UI thread, which calls the host directly while no editor is open.
    std::atomic<int> displayUpdates = 0;
    std::atomic<int> sizeRequests = 0;
    /// Those that came back from an editor idle made inside a display update.
    std::atomic<int> idlesInsideDisplayUpdates = 0;

private:
    struct Menu {
        int centreX = 0;
        int top = 0;
        int bottom = 0;
        bool operator==(const Menu&) const = default;
    };

    std::optional<std::intptr_t> receive(const HOST::Callback& callback);
    void idle();
    bool runsQt() const;
    std::vector<Menu> menus() const;
    void waitForMenus(std::size_t count);

    const VirtualDisplay& display_;
    const HostManners manners_;
    const std::thread::id uiThread_ = std::this_thread::get_id();
    /// A Qt host's own top-level, which the window manager gives the focus to.
    std::unique_ptr<QWindow> qtTopLevel_;
    HOST::Window window_;
    std::unique_ptr<QWindow> qtFrame_;
    std::unique_ptr<InstalledPlugIn> plugIn_;
    std::optional<HOST::OpenEditor> editor_;
    /// What a callback on another thread may see of the two above: the plug-in only while it is whole.
    std::atomic<InstalledPlugIn*> callbackTarget_ = nullptr;
    std::atomic<bool> editorOpen_ = false;
};

} // namespace QV::TEST
