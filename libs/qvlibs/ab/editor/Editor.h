#pragma once

#include "uia/Geometry.h"

#include <cstdint>
#include <optional>

namespace QV::AB {

class EditorController;
class IInstrument;

enum class EditorKind { Native = 0, Qt = 1 };

/// An instrument's editor as any kind of host sees it. Sizes are in device-independent pixels. UI thread.
class Editor {
public:
    /// What the maker's hosts ask for. They may send other values, which count as the normal view.
    enum class eRVXViewMode : std::uint32_t { Normal = 0, Compact = 2 };

    static constexpr std::int32_t noParameter = -1;

    explicit Editor(IInstrument* owner) : owner_(owner) {}
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    IInstrument* owner() const { return owner_; }

    /// What shows the editor; null until a window takes it.
    EditorController* controller() const { return controller_; }
    void setController(EditorController* controller) { controller_ = controller; }

    virtual EditorKind editorKind() const = 0;

    /// `open` builds the view; `didOpen` follows once that is in the host's window.
    virtual void open() {}
    virtual void didOpen() {}
    virtual void willClose() {}
    virtual void didClose() {}

    /// The size that the window would like the editor to have.
    virtual void setSize(UIA::Size) {}
    virtual UIA::Size getSize() const = 0;
    virtual void sizeDidChange() {}

    /// Whether the host is to be told the size of the editor's native window, rather than `getSize`.
    virtual bool followsWindowSize() const { return false; }
    virtual std::optional<UIA::Size> minimumSize() const { return {}; }
    virtual std::optional<UIA::Size> maximumSize() const { return {}; }
    virtual std::optional<UIA::Size> preferredSize() const { return {}; }
    virtual void setScaleFactor(float factor) = 0;

    eRVXViewMode RVXViewMode() const { return viewMode_; }
    virtual void setRVXViewMode(eRVXViewMode mode) { viewMode_ = mode; }

    /// The host's index of the parameter whose control lies at that point of the window.
    virtual std::int32_t parameterAtPosition(UIA::Point) const { return noParameter; }

private:
    IInstrument* const owner_;
    EditorController* controller_ = nullptr;
    eRVXViewMode viewMode_ = eRVXViewMode::Normal;
};

/// How many editors of this process have a window. Any thread.
std::uint64_t openEditorCount();

} // namespace QV::AB
