/*
 * Runs single rounds of the calling thread's Qt event dispatcher, and keeps the failures of
 * handlers away from the loops that call them.
 */
#include "platform/desktop/thread/EventLoop.h"

#include "platform/os/Thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdio>

namespace QV::PLATFORM {

namespace {

void processEvents(QEventLoop::ProcessEventsFlags flags) {
    if (!QCoreApplication::instance()) return;
    // A thread without a dispatcher returns at once, even from `waitForEvents`.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->processEvents(flags);
}

} // namespace

void waitForEvents() {
    processEvents(QEventLoop::WaitForMoreEvents);
}

void processPendingEvents() {
    processEvents(QEventLoop::AllEvents);
}

void reportingFailure(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Vantrel: an event handler failed: %s\n", error.what());
    } catch (...) {
        // Comes first because glibc ends the process when a handler swallows the unwinding of a
        // cancelled thread.
        rethrowIfThreadEnds();
        std::fputs("Vantrel: an event handler failed\n", stderr);
    }
}

} // namespace QV::PLATFORM
