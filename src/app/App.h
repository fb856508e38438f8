#pragma once

#include "uia/app/Application.h"

namespace QV::AB {
class Editor;
class IInstrument;
} // namespace QV::AB

namespace QV::FXF::APP {

struct CreateInstanceRequest;

/// The application that all instances in a process share. It makes them, and their editors. UI thread.
class App final : public UIA::Application {
public:
    App();

    bool start() override;
    void stop(bool created) override;
    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override;

    /// Empty: only an instance knows its host.
    std::string hostName() const override { return {}; }

private:
    static bool createInstance(CreateInstanceRequest& request);

    /// Null where no window can be shown.
    static std::unique_ptr<AB::Editor> createEditor(AB::IInstrument* instrument);
};

} // namespace QV::FXF::APP
