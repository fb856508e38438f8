/*
 * Checks how stored text, a downloaded file and the defaults combine into the current
 * configuration, and whose consent counts. The tests write the stored values directly and read the
 * result back through the reporter's own functions. A stored configuration is a version, a space
 * and an address.
 */
#include "uret/Reporting.h"
#include "uret/settings/Configuration.h"
#include "uret/settings/ReporterSettings.h"

#include <gmock/gmock.h>

namespace qv::uret {
namespace {

using testing::_;
using testing::FieldsAre;

// The defaults are checked first, before anything is stored. Words after the address are ignored,
// a version alone keeps the default address, and without a leading number the whole text is passed
// over.
TEST(Configuration, IsWhatIsStoredOverTheDefaults) {
    EXPECT_THAT(currentConfiguration(), FieldsAre("nothing", build::defaultToken, 0));

    const std::tuple<std::string, std::string, std::uint32_t> cases[] = {
        {"7 https://a.example/x more", "https://a.example/x", 7}, {"5 ", "nothing", 5}, {"x https://a", "nothing", 0}};
    setToken("override");
    for (const auto& [stored, url, version] : cases) {
        openForWriting("Shared").writeString("uret-configuration", stored);
        EXPECT_THAT(currentConfiguration(), FieldsAre(url, "override", version));
    }
}

TEST(Configuration, GivesWayOnlyToASoundFileThatIsNotOlder) {
    // An equal version is accepted, an unknown key or a section is not. 4294967295 is the largest
    // 32-bit version; 4294967299 would wrap around to 3 and pass for not older.
    const std::pair<std::string, std::string> cases[] = {
        {"# note\nTrackingServiceURL = https://new # why\nVersion=3", "3 https://new"},
        {"Version=4294967295\r\nTrackingServiceURL=https://new\r\n", "4294967295 https://new"},
        {"Version=2\nTrackingServiceURL=https://new", "3 old"},
        {"Version=9\nTrackingServiceURL=https://new\nOther=1", "3 old"},
        {"[section]\nVersion=9", "3 old"},
        {"Version=nine", "3 old"},
        {"Version=-1", "3 old"},
        {"Version=4294967299", "3 old"},
        {"<html>", "3 old"},
    };
    for (const auto& [file, stored] : cases) {
        openForWriting("Shared").writeString("uret-configuration", "3 old");
        bool succeeded = false;
        applyRemoteConfiguration(true, file, [&](bool ok) { succeeded = ok; });
        // A rejected file still counts as success; only a failed download, below, reports false.
        EXPECT_TRUE(succeeded);
        EXPECT_EQ(readStoredText("Shared", "uret-configuration"), stored) << file;
    }

    testing::MockFunction<void(bool)> done;
    EXPECT_CALL(done, Call(false));
    applyRemoteConfiguration(false, "Version=9", done.AsStdFunction());
    EXPECT_THAT(currentConfiguration(), FieldsAre("old", _, 3));
}

// A has no value of its own and follows the shared one, while B's own value wins over it; any
// number but zero, such as 5, is consent.
TEST(Consent, IsTheProductsOrElseTheSharedOneOrElseGiven) {
    const auto allowedFor = [](const char* product) {
        ReporterSettings::instance().setConfigurationKey(product);
        return isTransferAllowed();
    };
    EXPECT_TRUE(allowedFor("A"));
    openForWriting("Shared").writeDWORD("uret-allow-transfer", false);
    openForWriting("B").writeDWORDValue("uret-allow-transfer", 5);
    EXPECT_FALSE(allowedFor("A"));
    EXPECT_TRUE(allowedFor("B"));
}

} // namespace
} // namespace qv::uret
