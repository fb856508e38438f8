#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QVariant>

namespace qv::quick::support {

class PatchWindow;

/// `LevelPatch` in QML: shows a level over the place that it covers in a small native window of its own, drawn on the
/// processor, so that a new level draws that window alone rather than a frame of the whole scene.
///
/// What the window shows is made of two looks of the place as the scene itself draws it, at level 0 and at level 1:
/// a `Meter` takes the high look from the left, in whole device pixels, and a `Light` blends the two. The scene
/// draws these looks when `sceneLevel` says so, and `sceneLevel` stays 0 while the window shows, so that the scene
/// has nothing to draw for a new level; otherwise it follows `level`. The looks are taken anew a moment after the
/// patch turns `active`, after each change of `look`, and after the place moves; meanwhile the scene draws the level.
/// A patch that is not enabled shows nothing, as does one in a window whose pixels are not whole device pixels.
/// GUI thread only.
class QLevelPatch : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(qreal level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QVariant look READ look WRITE setLook NOTIFY lookChanged)
    Q_PROPERTY(qreal sceneLevel READ sceneLevel NOTIFY sceneLevelChanged)

public:
    enum Kind { Meter, Light };
    Q_ENUM(Kind)

    explicit QLevelPatch(QQuickItem* parent = nullptr);
    ~QLevelPatch() override;

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    qreal level() const { return level_; }
    void setLevel(qreal level);
    /// Whether it may show: nothing covers the place, and what the scene draws there is loaded.
    bool active() const { return active_; }
    void setActive(bool active);
    /// Whatever else changes how the place looks, such as the value of a knob drawn over it.
    QVariant look() const { return look_; }
    void setLook(const QVariant& look);
    qreal sceneLevel() const { return sceneLevel_; }

    /// The pixels of the window that it shows in, or null while it shows in the scene.
    QWindow* patchWindow() const;

Q_SIGNALS:
    void kindChanged();
    void levelChanged();
    void activeChanged();
    void lookChanged();
    void sceneLevelChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    friend class PatchWindow;

    bool wanted() const;
    /// Where it is in the scene's window, in device pixels.
    QRectF placeInWindow() const;
    /// Lets the scene draw the level again and takes the looks anew once things have settled.
    void restart();
    void capture();
    void setSceneLevel(qreal level);
    void release();
    void followWindow(QQuickWindow* window);

    /// What the window shows at the level.
    QImage compose() const;
    /// Levels of the same step look alike: for a meter, its whole device pixels.
    int step() const;

    Kind kind_ = Meter;
    qreal level_ = 0;
    bool active_ = false;
    QVariant look_;
    qreal sceneLevel_ = 0;

    QPointer<QQuickWindow> sceneWindow_;
    QList<QMetaObject::Connection> windowConnections_;
    QPointer<PatchWindow> window_;
    bool showing_ = false;
    /// What the looks were taken of, in device pixels of the scene's window, and where they start.
    QRectF place_;
    QPoint origin_;
    int shownStep_ = 0;
    QImage low_, high_;
    QTimer settling_;
};

} // namespace qv::quick::support
