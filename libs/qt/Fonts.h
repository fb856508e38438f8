#pragma once

class QString;

namespace qv::qt {

/// Gives the application the font in that file, unless it has it already: Qt would keep a copy for every call.
/// UI thread.
void addApplicationFont(const QString& path);

} // namespace qv::qt
