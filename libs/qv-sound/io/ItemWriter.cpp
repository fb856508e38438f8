/*
 * Writes a tree of items by mutual recursion, in the layout that the reader expects: record
 * header, frames, children block. Sizes are not known in advance, so guards on the stack fill them
 * in as each region is left.
 */
#include "sound/io/ItemWriter.h"

#include "gp/values/ScopedValue.h"
#include "sound/io/FrameHeader.h"
#include "sound/io/HookPair.h"
#include "sound/io/ItemHeader.h"
#include "sound/io/StreamSizePatcher.h"
#include "sound/items/Item.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

Result writeRecord(Item& item, GP::Stream& stream, WriteContext& context) {
    if (context.depth >= maxNesting) return Result::Failed; // it could never be read again

    // Declared before the frames and children are written, so that it is destroyed after them and
    // its size covers both.
    const ItemHeaderWriter record(stream, item.id());
    const GP::ScopedValue depth(context.depth, context.depth + 1);
    if (item.isPlaceholder()) return Result::Placeholder;
    if (const Result result = item.writeFrames(stream, context); !isSuccess(result)) return result;
    return writeChildren(item, stream, context);
}

Result writeChildrenBlock(Item& item, GP::Stream& stream, WriteContext& context) {
    stream.writeUInt32(childrenBlockVersion);
    stream.writeUInt32(item.childCount());
    for (const auto& [key, child] : item.children()) {
        stream.writeUInt32(key);
        // Key and type precede the record because the reader must create the child before it can
        // read into it.
        writeItemType(stream, {child->typeId(), child->domain()});
        if (const Result result = writeItem(*child, stream, context); !isSuccess(result)) return result;
    }
    return successIf(stream.ok());
}

} // namespace

Result writeItem(Item& item, GP::Stream& stream, WriteContext& context) {
    const HookPair hooks{[&] { item.onWriteBegin(stream, context); }, [&] { item.onWriteEnd(stream, context); }};
    const Result result = hooks.around([&] { return writeRecord(item, stream, context); });
    // The item size is filled in as `writeRecord` returns, after its result is formed, so the
    // stream is tested once more.
    return isSuccess(result) ? successIf(stream.ok()) : result;
}

Result writeChildren(Item& item, GP::Stream& stream, WriteContext& context) {
    const HookPair hooks{[&] { item.onWriteChildrenBegin(stream, context); },
                         [&] { item.onWriteChildrenEnd(stream, context); }};
    return hooks.around([&] { return writeChildrenBlock(item, stream, context); });
}

} // namespace QV::SOUND
