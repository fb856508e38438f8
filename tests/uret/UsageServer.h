#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace QV::TEST {

/// The maker's two servers on one loopback port. A GET is answered with a configuration that names "/events" here.
class UsageServer {
public:
    /// In place of a status: the request is taken and never answered.
    static constexpr int silence = 0;

    struct Request {
        std::string method;
        std::string target;
        std::string contentType;
        std::string body;
    };

    UsageServer();
    ~UsageServer();

    std::string url(const std::string& path) const;
    std::string configurationUrl() const { return url("/tracking.cfg"); }

    /// The status of later answers; 200 at first. A redirection leads to "/elsewhere".
    void answerGetWith(int status);
    void answerPostWith(int status);
    /// Answers each POST that much later, and serves nothing else meanwhile.
    void answerPostAfter(std::chrono::milliseconds delay);

    std::vector<Request> requests() const;
    /// A letter for each request so far: G for GET and P for POST.
    std::string history() const;
    /// The events of each POST so far, whatever the answer was.
    std::vector<nlohmann::json> batches() const;
    /// Those that were answered with success, in one list.
    std::vector<nlohmann::json> acceptedEvents() const;

    /// How many of the requests that met with silence still have a client waiting.
    std::size_t waitingClients() const;

private:
    struct State;

    const std::unique_ptr<State> state_;
};

/// An address on loopback at which every connection is refused.
inline constexpr auto refusingUrl = "http://127.0.0.1:1/tracking.cfg";

std::vector<std::string> eventNames(const std::vector<nlohmann::json>& events);

/// The names of this process's threads.
std::vector<std::string> threadNames();

} // namespace QV::TEST
