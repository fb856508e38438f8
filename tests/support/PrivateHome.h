#pragma once

#include "support/Files.h"

namespace QV::TEST {

/// Points HOME and every XDG variable of this process into a temporary folder and takes the display away, so that
/// nothing reads or changes what belongs to the person running the tests. The test programs' `main` makes one.
///
///     home/                   HOME, with .config, .local/share and .cache as the XDG homes
///     etc/xdg/, usr/share/    XDG_CONFIG_DIRS and XDG_DATA_DIRS
class PrivateHome {
public:
    PrivateHome();

private:
    TemporaryFolder root_;
};

/// The folder that HOME names.
std::filesystem::path homeFolder();

} // namespace QV::TEST
