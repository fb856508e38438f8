/*
 * Checks the small parts beneath the repository: the text form of product ids, item references,
 * the hooks run around a step, the callable type that holds them, and the start and stop of the
 * library. These tests do without the fixture, so the one about the library starts it and shuts it
 * down itself. The others work on values and on memory streams of their own.
 */
#include "SoundTest.h"

#include "sound/io/HookPair.h"
#include "sound/records/ItemReference.h"
#include "sound/records/ProductId.h"

#include <array>

namespace QV::SOUND {
namespace {

TEST(ProductIds, HaveAHexadecimalAndABase36Text) {
    // Up to 4095 the text is three hexadecimal digits. From 4096 on it is the value minus 4080 in
    // base 36: 4096 leaves 16, the digit G, and 50735 leaves 46655, which is ZZZ. One more takes a
    // fourth digit.
    for (const auto& [value, text] : std::map<std::uint32_t, std::string>{
             {0, "000"}, {10, "00a"}, {4095, "fff"}, {4096, "00G"}, {4116, "010"}, {50735, "ZZZ"}, {50736, "1000"}})
        EXPECT_EQ(ProductId{value}.toText(), text);

    // Only the first three characters count, in either case. Hexadecimal comes first, so "010" is
    // 16; otherwise the text is base 36 plus 4080, so "zz" is 35 * 36 + 35 + 4080 = 5375. Text
    // that cannot be read gives 0.
    for (const auto& [text, value] : std::map<std::string, std::uint32_t>{{"", 0},
                                                                          {"FFF", 4095},
                                                                          {"00g", 4096},
                                                                          {"zz", 5375},
                                                                          {"abcd", 2748},
                                                                          {"xyz!", 48107},
                                                                          {"010", 16},
                                                                          {"1-2", 0},
                                                                          {"-12", 0},
                                                                          {"00I", 0},
                                                                          {"o1", 0},
                                                                          {" 12", 0},
                                                                          {"\xC3\xA9", 0}})
        EXPECT_EQ(ProductId::fromText(text).value, value) << text;
}

TEST(ProductIds, NeedAStreamOpenInTheirDirection) {
    std::string bytes = text("00G");
    GP::MemoryStream stream;
    ProductId id{5};
    // Opening the stream again switches its direction over the same bytes. The refused calls must
    // leave the id, the bytes and the position alone, or the last read would not find "00G" at the
    // start.
    stream.storage().open(GP::OpenMode::Write, bytes.data(), bytes.size());
    EXPECT_FALSE(id.read(stream));
    stream.storage().open(GP::OpenMode::Read, bytes.data(), bytes.size());
    EXPECT_FALSE(id.write(stream));
    EXPECT_EQ(id.value, 5u);
    EXPECT_TRUE(id.read(stream));
    EXPECT_EQ(id.value, 4096u);
}

TEST(ItemReferences, ReadTheirKnownVersionsWhole) {
    const auto pathIn = [](const std::string& bytes) -> std::optional<std::string> {
        SpanReader stream(bytesOf(bytes));
        ItemReference reference;
        if (!reference.read(stream)) return std::nullopt;
        // The id follows the path, so its last byte is right only if the path took up exactly its
        // own bytes.
        EXPECT_EQ(reference.itemId.bytes.back(), 'f');
        return reference.path.string();
    };
    // Versions 0 and 2 hold the path as a byte string, version 1 as a file reference whose URL
    // becomes a plain path. Version 3 is refused, and so is an id that is one byte short.
    EXPECT_EQ(pathIn(u32(0) + byteString("/a/b") + itemId), "/a/b");
    EXPECT_EQ(pathIn(u32(1) + fileReference("file:///a/b") + itemId), "/a/b");
    EXPECT_EQ(pathIn(u32(2) + byteString("/a/b") + itemId), "/a/b");
    EXPECT_EQ(pathIn(u32(3) + byteString("/a/b") + itemId), std::nullopt);
    EXPECT_EQ(pathIn(u32(2) + byteString("/a/b") + itemId.substr(1)), std::nullopt);
}

TEST(InplaceFunction, CopiesAndDestroysItsCallable) {
    const auto calls = std::make_shared<int>(0);
    {
        const HookPair::Hook original = [calls] { ++*calls; };
        HookPair::Hook copy = original;
        // One count is for calls itself and one for each hook. Assigning an empty hook must
        // release the copy's capture at once, which brings the count to 2.
        EXPECT_EQ(calls.use_count(), 3);
        copy();
        EXPECT_EQ(copy.target_type(), original.target_type());
        copy = HookPair::Hook();
        // Copying an empty hook must give an empty one, not one that wraps it and looks callable.
        EXPECT_FALSE(HookPair::Hook(copy));
        EXPECT_EQ(calls.use_count(), 2);
    }
    EXPECT_EQ(calls.use_count(), 1);
    EXPECT_EQ(*calls, 1);
}

TEST(InplaceFunction, RefusesACallableThatDoesNotFit) {
    // The callable is stored inside the object, with room for 40 bytes. One byte more throws on
    // construction and does not fall back to the heap.
    EXPECT_TRUE(HookPair::Hook([fits = std::array<char, 40>()] { static_cast<void>(fits); }));
    EXPECT_THROW(HookPair::Hook([large = std::array<char, 41>()] { static_cast<void>(large); }), std::length_error);
}

TEST(HookPairs, EndAfterAFailureButNotAfterAnException) {
    std::string trace;
    const HookPair hooks{[&] { trace += '('; }, [&] { trace += ')'; }};
    // A failure that is returned still runs the end hook, giving "()". An exception passes
    // straight through and adds only "(", so no clean-up that must happen after a throw can rely
    // on that hook.
    EXPECT_EQ(hooks.around([] { return Result::BadHeader; }), Result::BadHeader);
    EXPECT_THROW(hooks.around([]() -> Result { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(trace, "()(");
}

TEST(Library, KeepsTheFactoryAcrossRestartsButNotTheAuthor) {
    initSound(29, GP::Version::parse("1.6.3"), &RepositoryFactory::instance());
    EXPECT_EQ(authoringInfo().appId(), 29u);
    // Starting a started library ends the process with status 1. That happens in the death test's
    // child process, so the library is still running here for the shutdown below.
    EXPECT_EXIT(initSound(1, {}, nullptr), testing::ExitedWithCode(1), "Init_SOUND");
    shutdownSound();
    EXPECT_FALSE(isInitialised());
    EXPECT_EQ(authoringInfo().appId(), 0u);
    EXPECT_EQ(authoringInfo().appVersion(), GP::Version());

    // A null factory is accepted now because the one from the first start is kept through the
    // shutdown, unlike the application id and version.
    initSound(1, {}, nullptr);
    EXPECT_EQ(currentItemFactory(), &RepositoryFactory::instance());
    shutdownSound();
}

} // namespace

} // namespace QV::SOUND
