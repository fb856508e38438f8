#pragma once

#include "robot/xmlrpc/Value.h"

namespace qv::robot::xmlrpc {

/// The "value" element. Bytes of a text that XML cannot carry are replaced.
std::string toXml(const Value& value);

/// The `excerpt` of `toXml`, at the cost of the excerpt alone.
std::string toXmlExcerpt(const Value& value);

/// A whole "methodResponse" document.
std::string resultResponse(const Value& result);
std::string faultResponse(const Fault& fault);

} // namespace qv::robot::xmlrpc
