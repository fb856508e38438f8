#pragma once

#include <string_view>

/// The debug log, for any thread but the audio thread.
namespace QV::GP::Log {

/// Only the empty channel and those that begin with '+' print.
bool isChannelEnabled(std::string_view channel);

/// Writes "channel: message" as one line.
void print(std::string_view channel, std::string_view message);

} // namespace QV::GP::Log
