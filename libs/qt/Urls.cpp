/*
 * Converts paths to file URLs and back byte for byte, through QString where the bytes are UTF-8
 * and by percent-encoding where they are not.
 */
#include "qt/Urls.h"

#include <QSysInfo>

namespace qv::qt {

namespace {

/// Some file managers write this machine's name into their URLs.
bool isOnThisMachine(const QUrl& url) {
    const QString host = url.host();
    return host.isEmpty() || host == u"localhost" ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

QUrl urlFromPath(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    if (bytes.isValidUtf8()) return QUrl::fromLocalFile(QString::fromUtf8(bytes));
    // QString would replace the invalid bytes, so they are escaped instead: 0xFF becomes %FF,
    // while slashes stay separators.
    return QUrl::fromEncoded("file:" + bytes.toPercentEncoding("/"));
}

QList<QUrl> localPathsToUrls(std::span<const std::filesystem::path> paths) {
    QList<QUrl> urls;
    urls.reserve(std::ssize(paths));
    for (const auto& path : paths)
        urls.append(urlFromPath(path));
    return urls;
}

std::vector<std::filesystem::path> urlsToLocalPaths(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || !isOnThisMachine(url) || url.path().isEmpty()) continue;
        // The encoded form is pure ASCII, so toLatin1 loses nothing, and %FF decodes straight to
        // 0xFF.
        paths.emplace_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    return paths;
}

} // namespace qv::qt
