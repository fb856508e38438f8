#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace qv::robot::xmlrpc {

class MethodTable;

/// Serves XML-RPC over HTTP on a borrowed thread. There is no login, so it listens on the loopback interface only,
/// serves only requests that name that address or "localhost" with its port, and insists on the content type
/// "text/xml", which a web page cannot send to another site unasked.
class HttpServer {
public:
    /// The methods must outlive the server.
    explicit HttpServer(MethodTable& methods);
    ~HttpServer();

    /// Port 0 picks a free one. False when the port cannot be had.
    bool bindAndListen(std::uint16_t port);

    /// 0 while not listening.
    std::uint16_t port() const;

    /// Serves for this long; only a method that is running overruns it, never a slow client. A multicall starts no
    /// call once it has taken this long itself.
    void work(std::chrono::milliseconds budget);

private:
    class Listener;

    std::unique_ptr<Listener> listener_;
};

} // namespace qv::robot::xmlrpc
