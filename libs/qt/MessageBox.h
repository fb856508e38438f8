#pragma once

#include "gp/runtime/MessageBox.h"

namespace qv::qt {

/// The general-purpose library's message box as a Qt one; nothing while no window can be shown. Any thread.
std::optional<QV::GP::MessageBoxButton> showMessageBox(const QV::GP::MessageBoxRequest& request);

} // namespace qv::qt
