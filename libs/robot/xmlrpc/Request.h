#pragma once

#include "robot/xmlrpc/Value.h"

#include <string_view>

namespace qv::robot::xmlrpc {

struct Request {
    std::string methodName;
    Array params;
};

/// Reads a "methodCall" document. Throws a `Fault` for anything else, for a DTD and for absurdly deep nesting.
Request parseRequest(std::string_view xml);

} // namespace qv::robot::xmlrpc
