#include "robot/server.h"

#include "robot/xmlrpc/HttpServer.h"
#include "robot/xmlrpc/MethodTable.h"
#include "robot/xmlrpc/Response.h"

#include <boost/container/flat_map.hpp>

namespace qv::robot {

using xmlrpc::Array;
using xmlrpc::Fault;
using xmlrpc::Struct;
using xmlrpc::Value;

namespace {

constexpr const char* libraryHelp =
    "Connects to a remote server at ``uri``.\n\n"
    "Optional ``timeout`` can be used to specify a timeout to wait when initially connecting to the server and if a "
    "connection accidentally closes.Timeout can be given as seconds(e.g. ``60``) or using Robot Framework time "
    "format(e.g. ``60s``, ``2 minutes 10 seconds``).\n\n"
    "The default timeout is typically several minutes, but it depends on the operating system and its configuration. "
    "Notice that setting a timeout that is shorter than keyword execution time will interrupt the keyword.\n\n"
    "_Example:_\n\n"
    " from a robot script you can connect to this library using the following keyword\n"
    "|     Import Library    Remote    http://127.0.0.1:8270";

constexpr const char* unknownKeyword = "Unknown keyword name: ";

Fault invalidArgument(const std::string& complaint) {
    return {Fault::Code::InvalidParameters, "Invalid argument type. " + complaint};
}

std::string keywordName(const Array& params, const char* complaint = "Keyword name must be a string: ") {
    if (const auto* name = valueAt(params, 0).getIf<std::string>()) return *name;
    throw invalidArgument(complaint + xmlrpc::toXmlExcerpt(valueAt(params, 0)));
}

} // namespace

class server::implementation {
public:
    implementation() { registerRobotXmlRpcMethods(); }

    void defineKeyword(const std::string& name, const detail::keyword& keyword) {
        if (!keywords_.emplace(name, keyword).second) throw std::runtime_error("Redefining keyword \"" + name + "\"!");
    }

    void setIntro(std::string intro) { intro_ = std::move(intro); }
    xmlrpc::HttpServer& http() { return http_; }

private:
    void registerRobotXmlRpcMethods() {
        methods_.add("get_keyword_names", "List all keywords available", [this](const Array&) { return names(); });
        methods_.add("run_keyword", "Run a keyword", std::bind_front(&implementation::run, this));
        methods_.add("get_keyword_documentation", "get keyword documentation",
                     std::bind_front(&implementation::documentation, this));
        methods_.add("get_keyword_arguments", "get list of arguments for keyword",
                     std::bind_front(&implementation::argumentNames, this));
    }

    const detail::keyword& find(const std::string& name, const char* complaint) const {
        const auto found = keywords_.find(name);
        if (found == keywords_.end()) throw Fault{Fault::Code::MethodNotFound, complaint + xmlrpc::excerpt(name)};
        return found->second;
    }

    Value names() const {
        Array names;
        for (const auto& [name, keyword] : keywords_) {
            names.emplace_back(name);
        }
        return names;
    }

    Value argumentNames(const Array& params) const {
        // The missing word is what clients have always been told.
        const std::string name = keywordName(params, "Keyword name must a string: ");
        const std::vector<std::string> names = find(name, unknownKeyword).offeredArgumentNames();
        return Array(names.begin(), names.end());
    }

    Value documentation(const Array& params) const {
        const std::string name = keywordName(params);
        if (name == "__init__") return libraryHelp;
        if (name == "__intro__") return intro_;

        const detail::keyword& keyword = find(name, unknownKeyword);
        std::string types;
        for (const std::string& type : keyword.argumentTypes) {
            types += types.empty() ? type : ' ' + type;
        }
        return "Arguments: " + types + "\n\n" + keyword.documentation;
    }

    Value run(const Array& params) const {
        const std::string name = keywordName(params);
        const auto* arguments = valueAt(params, 1).getIf<Array>();
        if (!arguments) throw invalidArgument("Parameters are not an array!");

        // A copy, since a keyword that defines another moves the table's entries.
        const auto functor = find(name, "Unknown method name: ").functor;
        try {
            Value result = functor ? functor(*arguments) : detail::makeEmptyValue();
            if (result.getIf<xmlrpc::Nil>()) result = "";
            return Struct{{"status", "PASS"}, {"return", std::move(result)}};
        } catch (const std::exception& error) {
            return Struct{{"status", "FAIL"}, {"error", error.what()}, {"return", ""}};
        }
    }

    std::string intro_;
    xmlrpc::MethodTable methods_;
    xmlrpc::HttpServer http_{methods_};
    boost::container::flat_map<std::string, detail::keyword> keywords_;
};

server::server() : implementation_(std::make_unique<implementation>()) {}

server::~server() = default;

detail::keyword_builder<detail::name_tag> server::make_keyword() {
    return detail::keyword_builder<detail::name_tag>(
        std::bind_front(&implementation::defineKeyword, implementation_.get()));
}

void server::setIntro(std::string intro) {
    implementation_->setIntro(std::move(intro));
}

void server::bindAndListen(std::uint16_t port) {
    if (!implementation_->http().bindAndListen(port)) throw std::runtime_error("can't bind to port for robotframework");
}

std::uint16_t server::port() const {
    return implementation_->http().port();
}

void server::work(std::chrono::milliseconds budget) {
    implementation_->http().work(budget);
}

} // namespace qv::robot
