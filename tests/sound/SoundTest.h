/*
 * Fixture and helpers for tests that build records as strings, read them into one repository and
 * compare what is written back byte for byte. A test usually sets up the context, calls read or
 * load, reaches items by their keys through at, and ends with written or stateOf. Both repository
 * and context live as long as the test, so settings made for one read hold for the next.
 */
#pragma once

#include "Layout.h"

#include "sound/ItemIterator.h"
#include "sound/Library.h"
#include "sound/PropertyList.h"
#include "sound/Repository.h"
#include "sound/RepositoryFactory.h"
#include "sound/io/ItemReader.h"
#include "sound/io/ItemWriter.h"
#include "sound/items/subtrees/SubtreeItem.h"
#include "sound/support/MemoryStreams.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace QV::SOUND {

using namespace TEST::LAYOUT;

using TEST::bytesOf;
using TEST::stringOf;

/// As "name=value;" each.
inline std::string propertiesOf(const Item& item) {
    PropertyList list;
    item.getProperties(list);
    std::string shown;
    for (const auto& [name, value] : list.pairs())
        shown += name + '=' + value + ';';
    return shown;
}

/// The library as the plug-in starts it, and one repository.
class SoundTest : public testing::Test {
protected:
    // Members are constructed before this body runs and destroyed after the destructor's body, so
    // the repository exists both before the library is started and after it is shut down.
    SoundTest() { initSound(29, GP::Version::parse("1.6.3"), &RepositoryFactory::instance()); }
    ~SoundTest() override { shutdownSound(); }

    Result read(const std::string& bytes) {
        SpanReader stream(bytesOf(bytes));
        return repository.read(stream, context);
    }

    /// Reads a repository with that one record below its root; throws unless it gives a `T`.
    template <class T = Item>
    T& load(const std::string& childRecord) {
        // A failed expectation does not stop the test here; the lookup below then throws if the
        // child is missing.
        EXPECT_EQ(read(rootHolding(childRecord)), Result::Success);
        return at<T>({0});
    }

    /// Follows keys down from the root; throws unless they lead to a `T`.
    template <class T = Item>
    T& at(std::initializer_list<std::uint32_t> keys) {
        Item* item = Repository::itemOf(repository.root());
        for (const std::uint32_t key : keys)
            if (item = item->childWithKey(key); !item) throw std::out_of_range("no such child");
        // Casting to a reference throws std::bad_cast for another type. No keys at all give the
        // root.
        return dynamic_cast<T&>(*item);
    }

    HPreset firstPreset() const { return ItemIterator<HPreset>(repository.root()).current(); }

    static std::string written(Item& item, Result expected = Result::Success) {
        ScratchWriter stream;
        WriteContext writeContext;
        EXPECT_EQ(writeItem(item, stream, writeContext), expected);
        // The depth must be back at 0 after a failed write too. The bytes written up to the
        // failure are returned.
        EXPECT_EQ(writeContext.depth, 0u);
        return stringOf(stream.written());
    }

    std::string written() { return written(at({})); }

    std::optional<std::string> stateOf(HItem preset) const {
        // Stays empty if the callback is not run, which keeps a missing state apart from an empty
        // one.
        std::optional<std::string> state;
        repository.readPresetChunk(preset, [&](GP::Stream& stream, std::uint64_t size) {
            state = stream.readBytes(size);
            return true;
        });
        return state;
    }

    static BinaryChunk::Writer writerOf(std::string bytes, bool succeeds = true) {
        // The bytes are captured by value, so the writer outlives the argument. With succeeds
        // false they are written and failure is reported all the same; empty bytes also count as
        // failure.
        return [=](GP::Stream& stream) { return stream.writeBytes(bytes.data(), bytes.size()) > 0 && succeeds; };
    }

    /// Gives the whole tree the id that hand-made records have.
    static void fixIds(Item& item) {
        SpanReader id(bytesOf(itemId));
        item.setId(Uuid::read(id));
        for (const Container::Entry& entry : item.children())
            fixIds(*entry.item);
        // A stored root is not among the children, so it needs a descent of its own.
        if (const auto* subtree = dynamic_cast<SubtreeItem*>(&item)) fixIds(subtree->storedRoot());
    }

    Repository repository;
    ReadContext context;
};

} // namespace QV::SOUND
