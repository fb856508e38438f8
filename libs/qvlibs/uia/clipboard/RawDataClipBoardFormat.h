#pragma once

#include "uia/clipboard/ClipBoardFormat.h"

#include <span>

namespace QV::UIA {

/// A format whose block is nothing but its own bytes.
class RawDataClipBoardFormat : public ClipBoardFormat {
public:
    virtual bool setRaw(std::string_view bytes) = 0;
    virtual std::size_t rawSize() const = 0;

    /// Fills a destination of `rawSize` bytes.
    virtual void getRaw(std::span<char> destination) const = 0;

    bool readGlobal(std::string_view block) final { return setRaw(block); }

    DataBlock writeGlobal() const final {
        DataBlock block(rawSize(), '\0');
        getRaw(block);
        return block;
    }

protected:
    using ClipBoardFormat::ClipBoardFormat;
};

} // namespace QV::UIA
