#include "uia/windows/WindowBase.h"

#include "uia/drag/DragState.h"

namespace QV::UIA {

WindowBase::~WindowBase() {
    removeFromDrag(*this);
    setImpl(nullptr);
}

void WindowBase::setImpl(std::shared_ptr<DETAIL::WindowImpl> impl) {
    if (impl_) impl_->forgetOwner();
    impl_.swap(impl);
}

} // namespace QV::UIA
