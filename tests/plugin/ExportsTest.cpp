/*
 * Lists the dynamic symbols of the installed library with nm and expects exactly the two entry
 * points, as any further export could clash with names in the host.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

namespace QV::TEST {
namespace {

TEST(Module, ExportsItsTwoEntriesAndNothingElse) {
    ChildProcess nm({"nm", "--dynamic", "--defined-only", "--format=just-symbols", installedLibraryPath()});
    ASSERT_EQ(nm.wait(), 0) << nm.errors();
    // nm sorts by name, so the order is fixed.
    EXPECT_EQ(nm.output(), "QVCreatePlugInInstance\nVSTPluginMain\n");
}

} // namespace
} // namespace QV::TEST
