#pragma once

#include "robot/xmlrpc/Value.h"

#include <functional>
#include <map>
#include <string_view>

namespace qv::robot::xmlrpc {

/// The methods of a server, beginning with "system.listMethods", "system.methodHelp" and "system.multicall".
class MethodTable {
public:
    /// Answers the call's result or throws a `Fault`.
    using Function = std::function<Value(const Array& params)>;

    MethodTable();
    MethodTable(const MethodTable&) = delete;
    MethodTable& operator=(const MethodTable&) = delete;

    void add(const std::string& name, std::string help, Function function);

    /// True once the time that a request may take has been spent.
    using TimeIsUp = std::function<bool()>;

    /// Runs a request document and answers the response document, which for every failure is a fault: also for a
    /// multicall of more than a few calls, and for an answer of more than a mebibyte. A multicall starts no further
    /// call once the time is up, and answers each that it has not started with a fault that asks for it again.
    std::string respond(std::string_view requestXml, TimeIsUp timeIsUp);

private:
    struct Method {
        std::string help;
        Function function;
    };

    const Method& find(const std::string& name) const;
    Value listMethods() const;
    Value methodHelp(const Array& params) const;
    std::string answer(std::string_view requestXml) const;
    Value multicall(const Array& params) const;
    Value runBatched(const Value& call) const;

    std::map<std::string, Method> methods_;
    TimeIsUp timeIsUp_; ///< of the request being answered
};

} // namespace qv::robot::xmlrpc
