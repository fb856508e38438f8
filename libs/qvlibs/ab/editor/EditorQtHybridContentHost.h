#pragma once

#include "uia/windows/HybridContentHost.h"

namespace QV::AB {

class EditorQt;

/// Lets a manager of native content work on a Qt editor's window. UI thread.
class EditorQtHybridContentHost final : public UIA::HybridContentHost {
public:
    explicit EditorQtHybridContentHost(EditorQt& editor) : editor_(editor) {}

    UIA::Window* window() override;
    void setKeyboardFocus(bool wanted) override;
    void adoptSize() override;
    void adoptOpacity() override;
    void attachManager() override;

private:
    EditorQt& editor_;
};

} // namespace QV::AB
