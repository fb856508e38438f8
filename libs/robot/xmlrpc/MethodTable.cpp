/*
 * Turns one XML-RPC request document into one response document by looking up the named method in
 * a map and calling it. Failures below travel as thrown `Fault`s and become fault documents at a
 * single place, so handlers simply throw. The built-in methods are ordinary entries of the same
 * map, and a multicall goes back through the same lookup for each of its calls. The time check of
 * the current request is kept in the table, so requests must be answered one after another.
 */
#include "robot/xmlrpc/MethodTable.h"

#include "robot/xmlrpc/Request.h"
#include "robot/xmlrpc/Response.h"

#include <algorithm>

namespace qv::robot::xmlrpc {

namespace {

constexpr const char* multicallName = "system.multicall";

// The server runs on a thread that it borrows for a few milliseconds at a time.
constexpr std::size_t maxBatchedCalls = 16;
constexpr std::size_t maxResponseBytes = 1 << 20;

const Fault notStarted{Fault::Code::NotStarted,
                       "Not started, as the calls before it used up the server's time: call it again"};

// The reference points into `value`, so it lasts only as long as the request's parameters do.
template <typename T>
const T& require(const Value& value, const std::string& what) {
    const T* content = value.getIf<T>();
    if (!content) throw Fault{Fault::Code::InvalidParameters, "Expected " + what};
    return *content;
}

const Value& memberOf(const Struct& members, const std::string& name) {
    const auto found = std::ranges::find(members, name, &Member::name);
    if (found == members.end()) throw Fault{Fault::Code::InvalidParameters, "Expected the member " + name};
    return found->value;
}

} // namespace

// The entries hold `this`, so the table must stay at its address, which is why it cannot be
// copied.
MethodTable::MethodTable() {
    add("system.listMethods", "List all methods available", [this](const Array&) { return listMethods(); });
    add("system.methodHelp", "Get the help text of a method", std::bind_front(&MethodTable::methodHelp, this));
    add(multicallName, "Run several calls in one request", std::bind_front(&MethodTable::multicall, this));
}

// A name that is already there gets the new help and function, built-in methods included.
void MethodTable::add(const std::string& name, std::string help, Function function) {
    methods_[name] = {std::move(help), std::move(function)};
}

std::string MethodTable::respond(std::string_view requestXml, TimeIsUp timeIsUp) {
    // Must be set before the call runs, as a multicall asks it between its calls.
    timeIsUp_ = std::move(timeIsUp);
    std::string response = answer(requestXml);
    if (response.size() <= maxResponseBytes) return response;
    return faultResponse({Fault::Code::InvalidRequest,
                          "The answer would be longer than " + std::to_string(maxResponseBytes) + " bytes"});
}

// `Fault` is no `std::exception`, so it needs a handler of its own to keep its code.
std::string MethodTable::answer(std::string_view requestXml) const try {
    const Request request = parseRequest(requestXml);
    return resultResponse(find(request.methodName).function(request.params));
} catch (const Fault& fault) {
    return faultResponse(fault);
} catch (const std::exception& error) {
    return faultResponse({Fault::Code::InternalError, error.what()});
}

const MethodTable::Method& MethodTable::find(const std::string& name) const {
    const auto found = methods_.find(name);
    if (found == methods_.end()) throw Fault{Fault::Code::MethodNotFound, "Method not found: " + excerpt(name)};
    return found->second;
}

Value MethodTable::listMethods() const {
    Array names;
    for (const auto& [name, method] : methods_) {
        names.emplace_back(name);
    }
    return names;
}

Value MethodTable::methodHelp(const Array& params) const {
    return find(require<std::string>(valueAt(params, 0), "a method name")).help;
}

// The only parameter is the array of calls, and the outcomes keep its order. 17 calls are refused
// as a whole before the first one runs.
Value MethodTable::multicall(const Array& params) const {
    const auto& calls = require<Array>(valueAt(params, 0), "an array of calls");
    if (calls.size() > maxBatchedCalls) {
        throw Fault{Fault::Code::InvalidRequest,
                    "A multicall may hold " + std::to_string(maxBatchedCalls) + " calls at most"};
    }
    Array outcomes;
    for (const Value& call : calls) {
        // The first call always runs, so that every multicall gets somewhere.
        if (!outcomes.empty() && timeIsUp_()) {
            outcomes.push_back(notStarted.toValue());
            continue;
        }
        try {
            // A result is wrapped in an array of one, while a fault stays a bare struct, so a
            // client can tell a method that returned a struct from one that failed.
            outcomes.emplace_back(Array{runBatched(call)});
        } catch (const Fault& fault) {
            outcomes.push_back(fault.toValue());
        }
    }
    return outcomes;
}

Value MethodTable::runBatched(const Value& call) const {
    const auto& members = require<Struct>(call, "a struct for each call");
    const auto& name = require<std::string>(memberOf(members, "methodName"), "a method name");
    // Nesting would get round the limit on calls: 16 multicalls of 16 would make 256.
    if (name == multicallName) throw Fault{Fault::Code::InvalidRequest, "A multicall cannot hold another"};
    return find(name).function(require<Array>(memberOf(members, "params"), "an array of parameters"));
}

} // namespace qv::robot::xmlrpc
