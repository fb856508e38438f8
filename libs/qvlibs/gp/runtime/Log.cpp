/*
 * Filters debug messages by the first character of their channel and writes the accepted ones as
 * sanitized lines.
 */
#include "gp/runtime/Log.h"

#include "gp/text/Utf.h"
#include "platform/os/Process.h"

namespace QV::GP::Log {

bool isChannelEnabled(std::string_view channel) {
    return channel.empty() || channel.front() == '+';
}

void print(std::string_view channel, std::string_view message) {
    if (!isChannelEnabled(channel)) return;
    // "+disk" gives the prefix "disk: "; a lone '+' gives none.
    const std::string prefix = channel.size() > 1 ? std::string(channel.substr(1)) + ": " : "";
    PLATFORM::writeDebugOutput(prefix + utf8Sanitize(message) + '\n');
}

} // namespace QV::GP::Log
