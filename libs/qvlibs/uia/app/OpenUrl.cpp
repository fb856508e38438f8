/*
 * Opens text with a scheme as a URL and any other text as a file path.
 */
#include "uia/app/OpenUrl.h"

#include "qt/Urls.h"

#include <QDesktopServices>

namespace QV::UIA {

bool openUrl(const char* url) {
    if (!url || *url == '\0') return false;
    if (const QUrl address(QString::fromUtf8(url)); !address.scheme().isEmpty())
        return QDesktopServices::openUrl(address);

    std::error_code error;
    // Fails for a path that does not exist, so the desktop is not asked.
    const auto file = std::filesystem::canonical(url, error);
    return !error && QDesktopServices::openUrl(qv::qt::urlFromPath(file));
}

} // namespace QV::UIA
