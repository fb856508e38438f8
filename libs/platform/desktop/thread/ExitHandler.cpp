#include "platform/desktop/thread/ExitHandler.h"

#include "platform/desktop/thread/EventLoop.h"

#include <set>
#include <utility>

namespace QV::PLATFORM {
namespace {

/// Never destroyed, being needed at exit.
std::set<ExitHandler*>& waiting() {
    static auto* const handlers = new std::set<ExitHandler*>;
    return *handlers;
}

} // namespace

ExitHandler::ExitHandler(std::function<void()> handler) : handler_(std::move(handler)) {
    waiting().insert(this);
}

ExitHandler::~ExitHandler() {
    waiting().erase(this);
}

void ExitHandler::runAll() {
    while (!waiting().empty())
        reportingFailure(waiting().extract(waiting().begin()).value()->handler_);
}

} // namespace QV::PLATFORM
