#include "qt/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>

namespace qv::qt {

void addApplicationFont(const QString& path) {
    static QPointer<QCoreApplication> application;
    static QStringList added;

    // Fonts go with the application that they were given to.
    if (!application) added.clear();
    application = QCoreApplication::instance();
    if (!added.contains(path) && QFontDatabase::addApplicationFont(path) >= 0) added.append(path);
}

} // namespace qv::qt
