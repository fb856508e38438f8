#include "robot/xmlrpc/HttpServer.h"

#include "gp/text/Text.h"
#include "platform/os/Descriptor.h"
#include "robot/xmlrpc/MethodTable.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <deque>
#include <optional>

namespace qv::robot::xmlrpc {

namespace {

namespace http = boost::beast::http;
using boost::asio::ip::tcp;
using boost::system::error_code;

constexpr int backlog = 5;
constexpr std::size_t maxConnections = 32;
constexpr std::size_t maxRequestBytes = 1 << 20;
constexpr const char* xmlContentType = "text/xml";

bool isXml(boost::beast::string_view contentType) {
    const std::string mediaType(contentType.substr(0, contentType.find(';')));
    return QV::GP::equalsIgnoringAsciiCase(QV::GP::trimmed(mediaType), xmlContentType);
}

/// A web page whose name has been rebound to the loopback address still sends its own name, so only the names of
/// the loopback address itself are served.
bool isAddressedToUs(const http::request_header<>& header, std::uint16_t port) {
    if (header.count(http::field::host) != 1) return false;
    const boost::beast::string_view field = header[http::field::host];
    const std::string_view host = QV::GP::trimmed({field.data(), field.size()});
    const std::string suffix = ':' + std::to_string(port);
    if (!host.ends_with(suffix)) return false;
    const std::string_view name = host.substr(0, host.size() - suffix.size());
    return name == "127.0.0.1" || QV::GP::equalsIgnoringAsciiCase(name, "localhost");
}

using Clock = std::chrono::steady_clock;

/// One client's requests, answered in turn. Its pending read or write keeps it alive.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    /// The budget is the current `work`'s.
    Connection(tcp::socket socket, std::uint16_t port, MethodTable& methods, const std::chrono::milliseconds& budget)
        : socket_(std::move(socket)), port_(port), methods_(methods), budget_(budget) {}

    void readRequest() {
        parser_.emplace().body_limit(maxRequestBytes);
        // In two steps, because this version of Beast misses the limit when it reads header and body in one.
        http::async_read_header(socket_, buffer_, *parser_, [self = shared_from_this()](error_code error, std::size_t) {
            if (error) return self->refuse(error);
            // Without reading the body, which then ends the connection.
            if (!isAddressedToUs(self->parser_->get().base(), self->port_)) return self->send(http::status::forbidden);
            self->readBody();
        });
    }

    void close() {
        error_code ignored;
        socket_.close(ignored);
    }

private:
    void readBody() {
        http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](error_code error, std::size_t) {
            error ? self->refuse(error) : self->answer(self->parser_->get());
        });
    }

    void refuse(error_code error) {
        const bool badHttp = error.category() == make_error_code(http::error::bad_method).category();
        if (!badHttp || error == http::error::end_of_stream) return;
        send(error == http::error::body_limit ? http::status::payload_too_large : http::status::bad_request, false);
    }

    void answer(const http::request<http::string_body>& request) {
        const bool keepAlive = request.keep_alive();
        if (request.method() != http::verb::post) return send(http::status::method_not_allowed, keepAlive);
        if (!isXml(request[http::field::content_type])) return send(http::status::unsupported_media_type, keepAlive);
        // Counted from here, so that a request which comes late in a turn gets as far as one that comes early.
        const Clock::time_point end = Clock::now() + budget_;
        send(http::status::ok, keepAlive, methods_.respond(request.body(), [end] { return Clock::now() >= end; }));
    }

    void send(http::status status, bool keepAlive = false, std::string xml = {}) {
        response_ = {};
        response_.result(status);
        response_.keep_alive(keepAlive);
        if (!xml.empty()) response_.set(http::field::content_type, xmlContentType);
        response_.body() = std::move(xml);
        response_.prepare_payload();
        http::async_write(socket_, response_, [self = shared_from_this(), keepAlive](error_code error, std::size_t) {
            if (!error && keepAlive) self->readRequest();
        });
    }

    tcp::socket socket_;
    std::uint16_t port_;
    MethodTable& methods_;
    const std::chrono::milliseconds& budget_;
    boost::beast::flat_buffer buffer_{maxRequestBytes};
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
};

} // namespace

class HttpServer::Listener {
public:
    explicit Listener(MethodTable& methods) : methods_(methods) {}

    bool listen(std::uint16_t port) {
        const tcp::endpoint address(boost::asio::ip::address_v4::loopback(), port);
        try {
            tcp::acceptor acceptor(context_, address.protocol());
            // A browser or a plug-in scanner that the host starts would keep the port after we have gone.
            QV::PLATFORM::withholdFromChildren(acceptor.native_handle());
            acceptor.set_option(tcp::acceptor::reuse_address(true));
            acceptor.bind(address);
            acceptor.listen(backlog);
            port_ = acceptor.local_endpoint().port();
            acceptor_ = std::move(acceptor);
            return true;
        } catch (const boost::system::system_error&) {
            return false;
        }
    }

    std::uint16_t port() const { return port_; }

    void work(std::chrono::milliseconds budget) {
        // A method may call the host, and the host may spin its event loop back into the timer that calls this.
        if (context_.get_executor().running_in_this_thread()) return;
        if (acceptor_.is_open() && !accepting_) acceptNext();
        budget_ = budget;
        context_.restart();
        context_.run_for(budget);
    }

private:
    /// After a failure, such as the process running out of descriptors, the next `work` tries again.
    void acceptNext() {
        accepting_ = true;
        acceptor_.async_accept([this](error_code error, tcp::socket socket) {
            accepting_ = false;
            if (error) return;
            QV::PLATFORM::withholdFromChildren(socket.native_handle());
            admit(std::make_shared<Connection>(std::move(socket), port_, methods_, budget_));
            acceptNext();
        });
    }

    /// The oldest client makes room, so that stalled ones can use up neither the server nor the host's descriptors.
    void admit(const std::shared_ptr<Connection>& connection) {
        std::erase_if(connections_, [](const auto& other) { return other.expired(); });
        if (connections_.size() == maxConnections) {
            connections_.front().lock()->close();
            connections_.pop_front();
        }
        connections_.push_back(connection);
        connection->readRequest();
    }

    MethodTable& methods_;
    std::chrono::milliseconds budget_{};
    boost::asio::io_context context_;
    tcp::acceptor acceptor_{context_};
    std::uint16_t port_ = 0;
    bool accepting_ = false;
    std::deque<std::weak_ptr<Connection>> connections_;
};

HttpServer::HttpServer(MethodTable& methods) : listener_(std::make_unique<Listener>(methods)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::bindAndListen(std::uint16_t port) {
    return listener_->listen(port);
}

std::uint16_t HttpServer::port() const {
    return listener_->port();
}

void HttpServer::work(std::chrono::milliseconds budget) {
    listener_->work(budget);
}

} // namespace qv::robot::xmlrpc
