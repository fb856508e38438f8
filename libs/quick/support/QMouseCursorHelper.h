#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>

namespace qv::quick::support {

/// `MouseCursorHelper` in QML: pins and hides the pointer while a control is dragged, so that a drag never runs into
/// the edge of the screen. Whatever it hid is shown again when it is destroyed. GUI thread only.
class QMouseCursorHelper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~QMouseCursorHelper() override;

    /// Process-wide and on at first; a touch screen needs it off. Any thread.
    static void setFreezeEnabled(bool enabled);
    static bool isFreezeEnabled();

    /// Lasts until the area is released or goes away, or until the next freeze. False, and the control should drag in
    /// the ordinary way, when freezing is off or the argument is no item with a `pressed` property.
    Q_INVOKABLE bool freezeAndHideMousePointerWhilePressed(const QVariant& mouseArea);

    /// The movement since the previous call in 96-dpi units, positive to the left and upwards.
    Q_INVOKABLE QPointF returnMousePointerToFrozenPosition(const QVariant& mouseArea = {});

    /// In device pixels of the screen.
    Q_INVOKABLE QPointF getMouseCursorPosition() const;
    Q_INVOKABLE virtual void setMouseCursorPosition(QPointF position);

    /// These nest: the pointer is hidden while there have been more hides than shows.
    Q_INVOKABLE void hideCursor();
    Q_INVOKABLE void showCursor();

public Q_SLOTS:
    void unhideMousePointerOnRelease();

private:
    void unfreeze();
    void updateVisibility();

    QObject* mouseArea_ = nullptr;
    QList<QMetaObject::Connection> endsOfPress_;
    QPointF frozenPosition_;
    /// What the next movement is measured from: the frozen position, unless the pointer could not be put back.
    QPointF restingPosition_;
    int hideCount_ = 0;
    bool hidden_ = false;
};

} // namespace qv::quick::support
