/*
 * Mixes two grabs of the scene, at level 0 and at level 1, into the picture of a small child
 * window. A change goes through `restart`, where `release` gives the level back to the scene and
 * `settling_` starts; when that runs out, `capture` grabs both looks and shows the window. While
 * `showing_` holds, a new level normally just repaints the window, whose paint event calls
 * `compose`. `followWindow` ties all this to one scene window at a time.
 */
#include "quick/support/QLevelPatch.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRasterWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace qv::quick::support {

namespace {

/// Long enough for a change of the scene, such as a dialog that opens, to come to rest before the looks are taken.
constexpr std::chrono::milliseconds settlingTime{300};

/// Until then the scene may not have drawn the level yet, and the window goes anyway.
constexpr std::chrono::milliseconds frameWait{100};

/// The weights of the high look below: of 256.
constexpr int wholeWeight = 256;

// Adding half of 256 rounds to the nearest value: 10 and 21 at weight 128 give (1280 + 2688 + 128)
// / 256 = 16. Weights 0 and 256 return `low` and `high` exactly.
int channelMix(int low, int high, int weight) {
    return (low * (wholeWeight - weight) + high * weight + wholeWeight / 2) / wholeWeight;
}

/// How much of the device pixel column from `column` to `column + 1` lies between `left` and `right`.
double coverage(double column, double left, double right) {
    return std::clamp(std::min(column + 1, right) - std::max(column, left), 0.0, 1.0);
}

} // namespace

/// Draws what the patch composes, and lets the pointer and the keyboard through to the scene's window.
class PatchWindow final : public QRasterWindow {
public:
    PatchWindow(const QLevelPatch& patch, QWindow* parent) : QRasterWindow(parent), patch_(patch) {
        setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QImage image = patch_.compose();
        // The image is in device pixels, so without the ratio it would be drawn too large on a
        // screen whose ratio is above 1.
        image.setDevicePixelRatio(devicePixelRatio());
        QPainter(this).drawImage(QPoint(), image);
    }

private:
    const QLevelPatch& patch_;
};

QLevelPatch::QLevelPatch(QQuickItem* parent) : QQuickItem(parent) {
    settling_.setSingleShot(true);
    settling_.setInterval(settlingTime);
    connect(&settling_, &QTimer::timeout, this, &QLevelPatch::capture);
}

QLevelPatch::~QLevelPatch() {
    followWindow(nullptr);
}

void QLevelPatch::setKind(Kind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    emit kindChanged();
    restart();
}

void QLevelPatch::setLevel(qreal level) {
    level = std::clamp(level, 0.0, 1.0);
    if (level == level_) return;
    level_ = level;
    emit levelChanged();
    if (!showing_) {
        setSceneLevel(level);
    } else if (placeInWindow() != place_) {
        // A parent item that moves does not cause `geometryChange` here, so a new level is also
        // the moment to notice that the place has shifted.
        restart();
    } else if (window_ && step() != shownStep_) {
        // Levels that round to the shown step need no repaint: on a meter 200 pixels wide, 0.503
        // and 0.504 both give 101.
        shownStep_ = step();
        window_->update();
    }
}

void QLevelPatch::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged();
    restart();
}

void QLevelPatch::setLook(const QVariant& look) {
    if (look == look_) return;
    look_ = look;
    emit lookChanged();
    restart();
}

QWindow* QLevelPatch::patchWindow() const {
    return showing_ ? window_.data() : nullptr;
}

void QLevelPatch::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    // This comes before `restart`, which reads the new `sceneWindow_`.
    if (change == ItemSceneChange) followWindow(data.window);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemEnabledHasChanged) restart();
}

void QLevelPatch::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    restart();
}

bool QLevelPatch::wanted() const {
    if (!sceneWindow_ || !sceneWindow_->isExposed() || !active_ || !isEnabled() || !isVisible()) return false;
    const qreal pixelRatio = sceneWindow_->effectiveDevicePixelRatio();
    return pixelRatio == std::floor(pixelRatio) && width() > 0 && height() > 0;
}

QRectF QLevelPatch::placeInWindow() const {
    const QRectF place = mapRectToScene(boundingRect());
    const qreal pixelRatio = sceneWindow_ ? sceneWindow_->effectiveDevicePixelRatio() : 1;
    return {place.topLeft() * pixelRatio, place.size() * pixelRatio};
}

void QLevelPatch::restart() {
    release();
    if (wanted()) {
        // Starting a running timer begins its wait anew, so a burst of changes ends in a single
        // capture.
        settling_.start();
    } else {
        settling_.stop();
    }
}

void QLevelPatch::capture() {
    if (!wanted()) return;
    // A window's geometry is in whole logical units, so the place is rounded outwards: 10.25 to
    // 30.75 becomes 10 to 31, which at ratio 2 is 42 pixels from pixel 20.
    const QRect shownAt = mapRectToScene(boundingRect()).toAlignedRect();
    const auto pixelRatio = static_cast<int>(sceneWindow_->effectiveDevicePixelRatio());
    const QRect pixels(shownAt.topLeft() * pixelRatio, shownAt.size() * pixelRatio);

    const auto look = [&](qreal level) {
        setSceneLevel(level);
        return sceneWindow_->grabWindow().copy(pixels).convertToFormat(QImage::Format_RGB32);
    };
    // The low look comes second, which leaves the scene at level 0 for as long as the window
    // shows.
    high_ = look(1);
    low_ = look(0);
    // A failed grab gives a null image, and `release` then takes the scene from 0 back to the
    // level.
    if (low_.size() != pixels.size() || high_.size() != pixels.size()) return release();
    place_ = placeInWindow();
    origin_ = pixels.topLeft();

    if (!window_) window_ = new PatchWindow(*this, sceneWindow_);
    window_->setGeometry(shownAt);
    showing_ = true;
    shownStep_ = step();
    window_->show();
    window_->update();
}

void QLevelPatch::setSceneLevel(qreal level) {
    if (level == sceneLevel_) return;
    sceneLevel_ = level;
    emit sceneLevelChanged();
}

void QLevelPatch::release() {
    const bool wasShowing = std::exchange(showing_, false);
    setSceneLevel(level_);
    if (!wasShowing || !window_) return;
    // Once the scene has drawn the level again, so that nothing shows in between.
    const auto hide = [this] {
        // This is asked again when the frame or the timer arrives, as a new capture may have shown
        // the window meanwhile.
        if (!showing_ && window_) window_->hide();
    };
    if (sceneWindow_) connect(sceneWindow_, &QQuickWindow::frameSwapped, this, hide, Qt::SingleShotConnection);
    QTimer::singleShot(frameWait, this, hide);
}

void QLevelPatch::followWindow(QQuickWindow* window) {
    for (const QMetaObject::Connection& connection : windowConnections_)
        disconnect(connection);
    windowConnections_.clear();
    showing_ = false;
    // The patch window refers to this patch and must not outlive it. If the scene window has
    // already deleted it as its child, the pointer is null and nothing happens.
    delete window_.data();
    sceneWindow_ = window;
    if (!window) return;

    // The looks were taken of another size, and an exposed window draws a frame first.
    windowConnections_ << connect(window, &QWindow::widthChanged, this, &QLevelPatch::restart)
                       << connect(window, &QWindow::heightChanged, this, &QLevelPatch::restart)
                       << connect(window, &QQuickWindow::frameSwapped, this, [this] {
                              // Frames stand in for a signal that the window is exposed. A running
                              // timer is left alone, since restarting it on each frame would put
                              // off the capture for as long as the scene animates.
                              if (!showing_ && !settling_.isActive() && wanted()) settling_.start();
                          });
}

int QLevelPatch::step() const {
    return static_cast<int>(std::lround(level_ * (kind_ == Meter ? place_.width() : wholeWeight)));
}

QImage QLevelPatch::compose() const {
    if (low_.isNull()) return {};
    const int width = low_.width();
    std::vector<int> weights(static_cast<std::size_t>(width), static_cast<int>(std::lround(level_ * wholeWeight)));
    if (kind_ == Meter) {
        // Columns count from the start of the looks, which may lie before the place. With left
        // 0.5, width 4 and level 0.5, `filled` is 2.5: columns 0 and 1 get weight 256, column 2
        // gets 128, and 3 and 4 get 0.
        const double left = place_.left() - origin_.x();
        const double right = left + place_.width();
        const double filled = left + std::round(level_ * place_.width());
        for (int column = 0; column < width; ++column) {
            const double whole = coverage(column, left, right);
            // A level that rounds up past the end shows no more than the whole.
            const double part = std::min(coverage(column, left, filled), whole);
            // Dividing by `whole` gives a partly covered edge column the full high look, because
            // the grab already holds its blend with the surroundings.
            weights[column] = whole > 0 ? static_cast<int>(std::lround(part / whole * wholeWeight)) : 0;
        }
    }

    QImage image(low_.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* low = reinterpret_cast<const QRgb*>(low_.constScanLine(y));
        const auto* high = reinterpret_cast<const QRgb*>(high_.constScanLine(y));
        auto* shown = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int weight = weights[x];
            shown[x] = qRgb(channelMix(qRed(low[x]), qRed(high[x]), weight),
                            channelMix(qGreen(low[x]), qGreen(high[x]), weight),
                            channelMix(qBlue(low[x]), qBlue(high[x]), weight));
        }
    }
    return image;
}

} // namespace qv::quick::support
