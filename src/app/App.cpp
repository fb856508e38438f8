#include "fxf/app/App.h"

#include "ab/editor/CreateEditorRequest.h"
#include "fxf/app/AudioClass.h"
#include "fxf/app/CreateInstanceRequest.h"
#include "fxf/app/EditorQt.h"
#include "fxf/app/PlugIn.h"
#include "fxf/app/PresetSetUp.h"
#include "fxf/app/Product.h"
#include "fxf/app/Settings.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "qt/ApplicationHolder.h"
#include "uia/app/Framework.h"

namespace QV::FXF::APP {

App::App() {
    UIA::setHostFormat(UIA::HostFormat::Vst);
}

bool App::start() {
    // Without presets the effect still works.
    initPresets(product());
    if (!Application::start()) return false;

    usage_data_tracking::start(*this, {.productName = product().name,
                                       .productVersion = product().version,
                                       .defaultViewSize = static_cast<std::uint32_t>(readDefaultViewSize())});
    return true;
}

void App::stop(bool created) {
    usage_data_tracking::stop();
    Application::stop(created);
}

bool App::onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) {
    switch (id) {
    case UIA::EventCreatePlugInInstance: return createInstance(UIA::payloadAs<CreateInstanceRequest>(payload));
    case UIA::EventCreateEditor: {
        auto& request = UIA::payloadAs<AB::CreateEditorRequest>(payload);
        request.editor = createEditor(request.instrument);
        return true;
    }
    default: return Application::onEvent(id, payload, extra);
    }
}

std::unique_ptr<AB::Editor> App::createEditor(AB::IInstrument* instrument) {
    auto* const audioClass = dynamic_cast<AudioClass*>(instrument);
    return audioClass && qv::qt::canShowWindows() ? std::make_unique<EditorQt>(*audioClass) : nullptr;
}

bool App::createInstance(CreateInstanceRequest& request) {
    auto plugIn = std::make_unique<PlugIn>(AB::VSTInstanceParams{.audioMaster = request.audioMaster,
                                                                 .uniqueId = request.uniqueId,
                                                                 .numPrograms = product().numPrograms,
                                                                 .numParams = product().numParameters,
                                                                 .numInputs = request.numInputs,
                                                                 .numOutputs = request.numOutputs});
    plugIn->setInstrument(std::make_unique<AudioClass>(*plugIn, product().createComponent(), product().numParameters));
    if (!plugIn->open()) return false;
    request.plugIn = plugIn.release();
    return true;
}

} // namespace QV::FXF::APP
