#pragma once

#include "uret/events/EventQueue.h"

#include <chrono>
#include <span>

namespace qv::uret {

class HttpClient;

/// The body of an upload. Each event in it carries the token; those of the batch stay without.
std::string buildRequestBody(std::span<const QueuedEvent> batch, const std::string& token);

/// Asks the server at `url` for the configuration and stores it. `done` is the request's callback, told afterwards,
/// within the limit.
void fetchRemoteConfiguration(HttpClient& client, const std::string& url, std::chrono::milliseconds limit,
                              HttpCallback done);

} // namespace qv::uret
