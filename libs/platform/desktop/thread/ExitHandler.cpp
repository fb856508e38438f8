/*
 * Keeps the live handlers in the order they were made and runs them from the back at exit.
 */
#include "platform/desktop/thread/ExitHandler.h"

#include "platform/desktop/thread/EventLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace QV::PLATFORM {
namespace {

/// Never destroyed, being needed at exit.
std::vector<ExitHandler*>& waiting() {
    static auto* const handlers = new std::vector<ExitHandler*>;
    return *handlers;
}

} // namespace

ExitHandler::ExitHandler(std::function<void()> handler) : handler_(std::move(handler)) {
    waiting().push_back(this);
}

ExitHandler::~ExitHandler() {
    std::erase(waiting(), this);
}

void ExitHandler::runAll() {
    while (!waiting().empty()) {
        ExitHandler* const last = waiting().back();
        // Off the list before it runs, so none runs twice. The list is read anew each round, since
        // a handler may destroy or make others.
        waiting().pop_back();
        reportingFailure(last->handler_);
    }
}

} // namespace QV::PLATFORM
