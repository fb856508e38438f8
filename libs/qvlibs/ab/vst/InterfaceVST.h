#pragma once

#include "ab/vst/RVXAwareInterface.h"
#include "platform/desktop/thread/ExitHandler.h"
#include "platform/vst2/ClassId.h"

#include <atomic>

namespace QV::AB {

/// The id under which a VST 3 host looks for the successor of a VST 2 plug-in, or for that one's edit controller.
std::optional<PLATFORM::VST2::ClassId> makeVst3ClassId(std::uint32_t uniqueId, std::string_view name, bool controller);

/// The VST 2 binding with an editor, which exists from the host's first question about it until the host closes it.
class InterfaceVST : public RVXAwareInterface {
public:
    explicit InterfaceVST(const VSTInstanceParams& params);

    /// Asks the host to resize the editor's window. A request that has to wait for the host's next call counts as
    /// granted. UI thread.
    bool sizeWindow(std::int32_t width, std::int32_t height);

    /// Has `sizeWindow` called at the end of the host's present or next editor call, when no code of the editor's is
    /// under way that the host could pull the rug from. Only the latest request counts. UI thread.
    void requestWindowSize(std::int32_t width, std::int32_t height, std::function<void()> onRefusal);

protected:
    /// Null when there is no editor to be had. One that is also an `IViewModes` takes view modes. UI thread.
    virtual std::unique_ptr<PLATFORM::VST2::EditorView> createEditorView();

    std::intptr_t handleRequest(const Request& request) override;
    PLATFORM::VST2::CanDo canDo(std::string_view capability) override;
    std::intptr_t vendorSpecific(std::int32_t index, std::intptr_t value, void* data) override;
    std::optional<std::uint32_t> getEditorViewMode() override;
    bool setEditorViewMode(std::uint32_t mode) override;

private:
    struct SizeRequest {
        std::int32_t width;
        std::int32_t height;
        std::function<void()> onRefusal;
    };

    void sendSizeRequest();
    void abandonEditor();

    std::optional<SizeRequest> sizeRequest_;
    std::atomic<std::uint32_t> editorsClosed_ = 0; ///< written on the UI thread, read on the thread of a callback
    PLATFORM::ExitHandler exitHandler_{[this] { abandonEditor(); }};
};

} // namespace QV::AB
