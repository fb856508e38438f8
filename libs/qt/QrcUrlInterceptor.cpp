/*
 * Replaces the first prefix, in key order, that matches the path of a QML file or URL string, and
 * hands back a local-file URL if the resulting file exists.
 */
#include "qt/QrcUrlInterceptor.h"

#include <QFileInfo>
#include <QUrl>

namespace qv::qt {

void QrcUrlInterceptor::addRedirection(const QString& prefix, const QString& replacement) {
    redirections_[prefix] = replacement;
}

QUrl QrcUrlInterceptor::intercept(const QUrl& url, DataType type) {
    if (type != QmlFile && type != UrlString) return url;

    const QString path = url.path(QUrl::FullyDecoded);
    for (const auto& [prefix, replacement] : std::as_const(redirections_).asKeyValueRange()) {
        if (!path.startsWith(prefix)) continue;
        const QString file = replacement + path.sliced(prefix.size());
        // The first match decides: if its file is missing, later prefixes are not tried.
        return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : url;
    }
    return url;
}

} // namespace qv::qt
