/*
 * Checks the process-wide list of file types, which starts with built-in entries and grows only
 * inside registration scopes. A scope returns a token that records how many types and groups there
 * were, and undoing a registration uses that token to go back.
 */
#include "gp/system/FileTypes.h"

#include <gmock/gmock.h>

namespace QV::GP::FileTypes {
namespace {

using testing::ElementsAre;

struct FileTypeList : testing::Test {
    FileTypeList() { registerBuiltins(); }
    ~FileTypeList() override { shutdown(); }
};

TEST_F(FileTypeList, HasItsBuiltinsOnlyWhileStarted) {
    for (int start = 0; start < 2; ++start) {
        // The constructor has registered the builtins already in the first round, and the counts
        // below show that a repeated call adds nothing.
        registerBuiltins();
        EXPECT_EQ(getPrimaryExtension(nullptr), "*");
        EXPECT_EQ(getPrimaryExtension(builtin(Builtin::Xml)), "xml");
        EXPECT_THAT(builtin(Builtin::Wav)->typeCodes, ElementsAre(0x57415645, 0x57415620, 0x2E574156));
        // This scope is never ended, so shutdown must close it too; otherwise the second round
        // would get an empty token, as a nested scope does.
        const Token token = beginRegistration();
        EXPECT_EQ(token.typeCount, 16);
        EXPECT_EQ(token.groupCount, 20);

        shutdown();
        EXPECT_EQ(builtin(Builtin::Unknown), nullptr);
        EXPECT_EQ(getPrimaryExtension(nullptr), "");
    }
}

TEST_F(FileTypeList, TakesTypesOnlyInsideAScope) {
    EXPECT_EQ(addType("Preset", "Presets", "qvfx", 1), nullptr);
    const Token token = beginRegistration();
    const Token nested = beginRegistration();
    EXPECT_EQ(nested, Token());
    // Ending the empty token must leave the outer scope open, since addType still works after it.
    endRegistration(nested);

    // An extension that is not valid UTF-8 is left out, but the type itself is created.
    FileType* type = addType("Preset", "Presets", "caf\xE9", 1);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(getPrimaryExtension(type), "");
    addExtension(type, "qvfx");
    EXPECT_THAT(type->extensions, ElementsAre("qvfx"));
    EXPECT_THAT(type->group->members, ElementsAre(type));
    endRegistration(token);
    EXPECT_EQ(addGroup("Late", "Late"), nullptr);
}

TEST_F(FileTypeList, UndoesScopesLastFirstAndLeavesNoDanglingMember) {
    Token first = beginRegistration();
    FileTypeGroup* group = addGroup("Sound", "Sounds");
    endRegistration(first);
    Token second = beginRegistration();
    addTypeToGroup(addType("Preset", "Presets", "qvfx", 1), group);
    endRegistration(second);

    // The second scope is still registered, so undoing the first one out of turn changes nothing
    // and the group keeps its member.
    unregister(first);
    ASSERT_EQ(group->members.size(), 1);
    unregister(second);
    // The group outlives the type here, so the type must also be taken out of the group's members
    // when it goes.
    EXPECT_THAT(group->members, ElementsAre());
    unregister(first);
    EXPECT_EQ(first, Token());
    EXPECT_EQ(beginRegistration().groupCount, 20);
}

} // namespace
} // namespace QV::GP::FileTypes
