#pragma once

#include "support/VirtualDisplay.h"

#include <QApplication>

namespace QV::TEST {

/// A Qt application on the calling thread, with a private X server on which Mesa renders. It must outlive every window.
class QtOnDisplay {
public:
    const VirtualDisplay& display() const { return display_; }

private:
    VirtualDisplay display_;
    char programName_[5] = "test";
    char* arguments_[2] = {programName_, nullptr};
    int argumentCount_ = 1;
    QApplication application_{argumentCount_, arguments_};
};

} // namespace QV::TEST
