#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

using testing::AllOf;
using testing::HasSubstr;

constexpr auto patience = std::chrono::minutes(2);

/// Ardour shares no code with us, so it does not share our reading of the protocol either.
class Ardour : public testing::Test {
protected:
    Ardour() {
        // Ardour trusts a scan only if that is younger than the library by a second, so it gets an aged copy.
        std::filesystem::copy(installPrefix(), folder / "prefix", std::filesystem::copy_options::recursive);
        std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) - std::chrono::hours(1));
    }

    /// Answers all that the program printed.
    std::string run(const std::vector<std::string>& command) const {
        ChildProcess program(command,
                             {"LD_LIBRARY_PATH=" + programFolder, "LXVST_PATH=" + library.parent_path().string()});
        const auto exitCode = program.wait(patience);
        const std::string printed = program.output() + program.errors();
        EXPECT_EQ(exitCode, 0) << printed;
        return printed;
    }

    std::string scan() const { return run({programFolder + "/ardour-vst-scanner", "-f", "-v", library}); }
    std::string runScript(const char* action) const {
        return run({"ardour7-lua", VANTREL_ARDOUR_SCRIPT, action, folder / "session"});
    }

    const std::string programFolder = "/usr/lib/ardour7";
    const TemporaryFolder folder;
    const std::filesystem::path library =
        folder / "prefix" / installedLibraryPath().lexically_relative(installPrefix());
};

TEST_F(Ardour, ScansThePlugInWithoutADisplay) {
    EXPECT_THAT(scan(), AllOf(HasSubstr(R"(id="1366697026")"), HasSubstr(R"(name="Vantrel")"),
                              HasSubstr(R"(creator="Quorvel GmbH")"), HasSubstr(R"(n_inputs="2" n_outputs="2")"),
                              HasSubstr(R"(can_process_replace="1")"), HasSubstr(R"(has_editor="1")")));
}

TEST_F(Ardour, InsertsRunsSavesAndReloadsThePlugIn) {
    scan();
    const auto playsAsEdited = HasSubstr("Vantrel plays with feedback 0.375 and mode 0.500");
    ASSERT_THAT(runScript("create"), playsAsEdited);
    EXPECT_THAT(runScript("reload"), AllOf(playsAsEdited, HasSubstr("Saturation is 0.250")));
}

} // namespace
} // namespace QV::TEST
