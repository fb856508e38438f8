/*
 * Walks from the editor's host window up through its parents, resizing each by the margin gathered
 * so far, and finally puts the top-level window back where it stood.
 */
#include "ab/editor/HostWindows.h"

#include <algorithm>

namespace QV::AB {

using namespace PLATFORM;

namespace {

/// A window that adds more than this around the editor holds other things as well.
constexpr std::int32_t widestMargin = 80;

} // namespace

void resizeHostParents(Size size, WindowHandle hostWindow) {
    if (!isWindow(hostWindow)) return;
    const WindowHandle top = topLevelWindow(hostWindow);
    const Point position = windowRect(top).topLeft();

    Size margin;
    for (WindowHandle window = hostWindow; window;) {
        const Size before = windowRect(window).size();
        const WindowHandle parent = parentWindow(window);
        const Size around = parent ? windowRect(parent).size() : before;
        resizeWindow(window, {size.width + margin.width, size.height + margin.height});

        // If 800 by 600 sits in 810 by 640, the margin is 10 by 40, so for 1000 by 700 the parent
        // becomes 1010 by 740.
        margin = {std::max(margin.width + around.width - before.width, 0),
                  std::max(margin.height + around.height - before.height, 0)};
        if (margin.width > widestMargin || margin.height > widestMargin) break;
        window = parent;
    }
    moveWindow(top, position);
}

} // namespace QV::AB
