#include "qt/Multisampling.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

#include <algorithm>
#include <bit>
#include <optional>

namespace qv::qt {

namespace {

constexpr GLenum maxSamplesQuery = 0x8D57; // GL_MAX_SAMPLES, which OpenGL ES 2 headers lack

/// As the scene graph counts them: its choice is among the powers of two up to the driver's maximum.
int driversMaximum() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return 1;
    GLint samples = 1;
    context.functions()->glGetIntegerv(maxSamplesQuery, &samples);
    context.doneCurrent();
    return std::max(samples, 1);
}

} // namespace

int offeredSamples(int wanted) {
    // Other interfaces are not asked: they are used only where someone has chosen them.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return wanted;
    static const int maximum = driversMaximum();
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::clamp(wanted, 1, maximum))));
}

} // namespace qv::qt
