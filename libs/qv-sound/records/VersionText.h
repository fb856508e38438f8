#pragma once

#include "gp/values/Version.h"

#include <string>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// The version in full, as it is stored; empty when that is not plain ASCII.
std::string versionText(const GP::Version& version);

/// False when the stream has failed.
bool writeVersion(GP::Stream& stream, const GP::Version& version);

/// False for an unknown or truncated record. A text that is no version reads as 0.0.0.
bool readVersion(GP::Stream& stream, GP::Version& version);

} // namespace QV::SOUND
