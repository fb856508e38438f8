#pragma once

#include <QMap>
#include <QQmlAbstractUrlInterceptor>
#include <QString>

namespace qv::qt {

/// Has QML load files from a source folder in place of the built-in ones.
class QrcUrlInterceptor : public QQmlAbstractUrlInterceptor {
public:
    /// A path that starts with `prefix` gets `replacement` for it. Of several that match, the first in key order wins.
    void addRedirection(const QString& prefix, const QString& replacement);

    /// A file that the source folder lacks, such as a generated image, keeps its URL.
    QUrl intercept(const QUrl& url, DataType type) override;

private:
    QMap<QString, QString> redirections_;
};

} // namespace qv::qt
