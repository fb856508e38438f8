#pragma once

#include <QObject>
#include <QString>

namespace qv::quick::support {

/// Text helpers for QML.
class Utils : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The non-empty segments of `list` in random order, with their white space tidied and a space after each
    /// separator.
    Q_INVOKABLE static QString shuffleAndSanitizeSegments(const QString& list, QChar separator);
};

} // namespace qv::quick::support
