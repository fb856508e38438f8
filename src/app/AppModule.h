#pragma once

#include "fxf/app/Product.h"
#include "uia/app/AppModule.h"

namespace QV::FXF::APP {

/// The process's module: it starts the libraries and the application for the first instance, and stops them after
/// the last. UI thread.
class AppModule final : public UIA::AppModule {
public:
    /// Makes the module for this product, unless there is one. It is never destroyed, so that a host may exit with
    /// instances open. Any thread, also while the library is being loaded.
    static void install(Product product);

    const Product& product() const { return product_; }

private:
    explicit AppModule(Product product) : product_(std::move(product)) {}

    /// A start that fails or throws leaves nothing running, so it can be tried again.
    bool createApplication() override;
    void destroyApplication(bool created) override;

    bool startLibraries();

    /// Answers `started`, and if so has `stop` called when the application goes.
    bool stopLater(bool started, std::function<void()> stop);

    const Product product_;
    std::vector<std::function<void()>> stopSteps_;
};

} // namespace QV::FXF::APP
