#pragma once

namespace QV::UIA {

/// Has the desktop open a web address or a file path with the program that it picks. False for null or empty text,
/// and when nothing could be started. UI thread only.
bool openUrl(const char* url);

} // namespace QV::UIA
