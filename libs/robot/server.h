#pragma once

#include "robot/keyword_builder.h"

#include <chrono>
#include <memory>

namespace qv::robot {

/// A remote keyword library for Robot Framework. It has no thread and no lock: requests and keywords run inside
/// `work`, and one thread makes every call.
class server {
public:
    server();
    ~server();

    /// Defining a name twice throws `std::runtime_error`.
    detail::keyword_builder<detail::name_tag> make_keyword();

    void setIntro(std::string intro);

    /// Listens on the loopback interface; port 0 picks a free one. Throws `std::runtime_error` when it is taken.
    void bindAndListen(std::uint16_t port);
    std::uint16_t port() const;

    /// Serves for this long, and finishes a keyword that is running then.
    void work(std::chrono::milliseconds budget);

private:
    class implementation;

    std::unique_ptr<implementation> implementation_;
};

} // namespace qv::robot
