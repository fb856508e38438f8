/*
 * Installs a Qt message handler that copies warnings, critical messages and QML complaints into
 * one list and then passes every message on to the handler that was there before. The list and
 * that handler are globals, because Qt takes a plain function pointer; one mutex guards both.
 */
#include "support/QtWarnings.h"

#include <QString>

#include <mutex>
#include <utility>

namespace QV::TEST {

namespace {

std::mutex mutex;
std::vector<std::string> warnings;
QtMessageHandler previousHandler = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::scoped_lock lock(mutex);
    // The editor logs what QML complains of as debug messages.
    if (type == QtWarningMsg || type == QtCriticalMsg || text.contains(".qml:")) warnings.push_back(text.toStdString());
    previousHandler(type, context, text);
}

} // namespace

QtWarnings::QtWarnings() {
    const std::scoped_lock lock(mutex);
    warnings.clear();
    // Set under the lock, so a message that reaches `record` on another thread meanwhile waits
    // until there is a handler to pass it on to.
    previousHandler = qInstallMessageHandler(record);
}

QtWarnings::~QtWarnings() {
    qInstallMessageHandler(previousHandler);
}

std::vector<std::string> QtWarnings::take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(warnings, {});
}

} // namespace QV::TEST
