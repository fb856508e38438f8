// A test program whose one test leaves a file in its TMPDIR, which the test main must not let pass.

#include "support/Files.h"

#include <gtest/gtest.h>

TEST(Leaving, AFileBehind) {
    QV::TEST::writeFile(std::filesystem::temp_directory_path() / "left over", "");
}
