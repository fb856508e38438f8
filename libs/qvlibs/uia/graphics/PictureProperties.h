#pragma once

#include <array>
#include <cstdint>

namespace QV::GP {
class Stream;
}

namespace QV::UIA {

/// How the frames of an animation lie in a picture. Any value but `Vertical` means side by side.
enum class FrameLayout : std::uint32_t { Vertical = 1, Horizontal = 2 };

/// How a picture's pixels are to be read. The flags and the values are for the program's own use.
class PictureProperties {
public:
    using Values = std::array<std::int32_t, 4>;

    virtual ~PictureProperties() = default;

    bool hasAlpha() const { return fields_.hasAlpha; }
    FrameLayout frameLayout() const { return fields_.frameLayout; }
    /// 0 and 1 both mean a single frame.
    std::uint32_t frameCount() const { return fields_.frameCount; }
    std::uint32_t flags() const { return fields_.flags; }
    const Values& values() const { return fields_.values; }

    virtual void setHasAlpha(bool hasAlpha) { set(fields_.hasAlpha, hasAlpha); }
    virtual void setHorizontalFrames(bool on) { setFrameLayout(on ? FrameLayout::Horizontal : FrameLayout::Vertical); }
    virtual void setFrameLayout(FrameLayout layout) { set(fields_.frameLayout, layout); }
    virtual void setFrameCount(std::uint32_t count) { set(fields_.frameCount, count); }
    /// Clearing one flag keeps only the other.
    virtual void setFlag0(bool on) { set(fields_.flags, on ? flags() | flag0 : flags() & flag1); }
    virtual void setFlag1(bool on) { set(fields_.flags, on ? flags() | flag1 : flags() & flag0); }
    virtual void setValue0(std::int32_t value) { set(fields_.values[0], value); }
    virtual void setValue1(std::int32_t value) { set(fields_.values[1], value); }
    virtual void setValue2(std::int32_t value) { set(fields_.values[2], value); }
    virtual void setValue3(std::int32_t value) { set(fields_.values[3], value); }

    /// A stream that ends early changes nothing and gives false.
    virtual bool read(GP::Stream& stream);
    virtual bool write(GP::Stream& stream) const;

protected:
    /// After every setter, and after a successful `read`.
    virtual void propertiesChanged() {}

private:
    static constexpr std::uint32_t flag0 = 1;
    static constexpr std::uint32_t flag1 = 2;

    struct Fields {
        bool hasAlpha = false;
        FrameLayout frameLayout = FrameLayout::Vertical;
        std::uint32_t frameCount = 0;
        std::uint32_t flags = 0;
        Values values{};
    };

    template <typename Value>
    void set(Value& field, const Value& value) {
        field = value;
        propertiesChanged();
    }

    Fields fields_;
};

} // namespace QV::UIA
