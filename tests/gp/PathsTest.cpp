/*
 * Sets environment variables and files in a private home, then checks which folders and which
 * language the program derives from them. The folder tests go from the desktop's own list to
 * fallbacks, and from data beside the module to the system's data folders. The language test tells
 * the locale for messages from the user's general one.
 */
#include "gp/system/Paths.h"

#include "gp/runtime/Module.h"
#include "gp/system/Language.h"
#include "platform/os/UserEnvironment.h"
#include "support/PrivateHome.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;

TEST(Paths, FollowTheDesktopsListOfFolders) {
    const fs::path home = TEST::homeFolder();
    // Escaped quotes become plain ones. An entry that names just the home folder and one that is
    // commented out both give way to Documents.
    const std::pair<std::string, fs::path> cases[] = {
        {R"(XDG_DOCUMENTS_DIR="$HOME/My \"Texts\"")", home / "My \"Texts\""},
        {R"(XDG_DOCUMENTS_DIR="/data/docs")", "/data/docs"},
        {R"(XDG_DOCUMENTS_DIR="$HOME/")", home / "Documents"},
        {R"(#XDG_DOCUMENTS_DIR="/data/docs")", home / "Documents"},
    };
    for (const auto& [line, documents] : cases) {
        TEST::writeFile(home / ".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"/music\"\n" + line + '\n');
        EXPECT_EQ(Paths::userContentFolder(), documents / "Quorvel/User Content");
    }
    EXPECT_EQ(Paths::publicDocumentsCompanyFolder(), home / "Public/Quorvel");
    // The XDG rules accept only absolute paths here, so the default below the home folder is used.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(Paths::localAppDataCompanyFolder(), home / ".local/share/Quorvel");
}

TEST(Paths, FindInstalledDataBesideTheModuleFirst) {
    const TEST::TemporaryFolder root;
    // The doubled colon leaves an empty entry in the list, which must not stop the search before
    // "b".
    setenv("XDG_DATA_DIRS", ((root / "a").string() + "::" + (root / "b").string()).c_str(), 1);
    const auto found = [&] { return PLATFORM::installedDataFolder(root / "prefix/lib/vst/Vantrel.so", "Quorvel"); };
    // Neither place has a Quorvel folder yet, so the answer is the fallback, prefix/share, worked
    // out from prefix/lib/vst.
    EXPECT_EQ(found(), root / "prefix/share");
    fs::create_directories(root / "b/Quorvel");
    EXPECT_EQ(found(), root / "b");
    fs::create_directories(root / "prefix/share/Quorvel");
    EXPECT_EQ(found(), root / "prefix/share");

    EXPECT_EQ(modulePath(), fs::canonical("/proc/self/exe"));
}

TEST(Language, ComesFromTheUsersLocale) {
    // LC_ALL and LANGUAGE take precedence over LC_MESSAGES, so a value from the machine that runs
    // the test would hide the cases.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_NUMERIC"})
        unsetenv(name);
    setenv("LANG", "it_IT.UTF-8", 1);
    const std::tuple<const char*, Language, std::string> cases[] = {{"de_AT@euro", Language::German, "DEU"},
                                                                    {"pt_BR", Language::Other, "ENG"},
                                                                    {"C.UTF-8", Language::English, "ENG"},
                                                                    {"", Language::Italian, "ITA"}};
    for (const auto& [locale, language, code] : cases) {
        setenv("LC_MESSAGES", locale, 1);
        setLanguageCode("");
        EXPECT_EQ(languageCode(), code);
        EXPECT_EQ(userInterfaceLanguage(), language);
        // Only LC_MESSAGES changes from case to case, and this function does not follow it.
        EXPECT_EQ(userLocaleLanguage(), Language::Italian);
    }
    // Twenty letters go in and the first fifteen are kept.
    setLanguageCode("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(languageCode(), "ABCDEFGHIJKLMNO");
}

} // namespace
} // namespace QV::GP
