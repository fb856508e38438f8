/*
 * Builds a delay with a recording host, a preset host and the editor's UI objects, so that tests
 * can run scripts on them without a window. ObjectsTest starts the module first and fails a test
 * that leaves Qt warnings untaken.
 */
#pragma once

#include "fxf/app/ModuleStartup.h"
#include "fxf/app/PresetHost.h"
#include "fxf_support/RecordingHost.h"
#include "fxfdelay/Product.h"
#include "fxfdelay/comp/FXFDelay.h"
#include "fxfdelay/ui/FXFDelayUI.h"
#include "support/QmlScene.h"
#include "support/QtWarnings.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <gmock/gmock.h>

namespace QV::TEST {

/// One instance of the delay with its UI objects, but without a window.
struct ObjectsInstance {
    ObjectsInstance() {
        component->init(host);
        openEditor();
    }

    void openEditor() {
        // The old UI goes first, which ends its open gestures. Its objects die with it, so the
        // context properties must be set again.
        ui.reset();
        ui = std::make_unique<FXFDELAY::COMP::FXFDelayUI>(*component, presetHost, nullptr);
        ui->startUpdateTimer();
        for (const auto& [name, object] : ui->contextObjects(nullptr).toStdMap())
            engine.rootContext()->setContextProperty(name, object);
        ui->initQmlContext(nullptr, *engine.rootContext());
        component->setUI(ui.get());
    }

    FXF::COMP::ParameterBase& parameter(std::string_view identifier) const {
        return *component->audio()->findParameter(identifier);
    }

    /// The value of JavaScript that sees what the editor's QML sees.
    std::string run(const QByteArray& script) {
        QQmlExpression expression(engine.rootContext(), nullptr, script);
        const QVariant result = expression.evaluate();
        // A script error fails the test but does not stop it.
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return result.toString().toStdString();
    }

    // Destroyed in reverse order: the engine's bindings go before the UI objects they read, and
    // those before the component.
    RecordingHost host;
    std::unique_ptr<FXF::COMP::Component> component = FXFDELAY::COMP::createComponent();
    FXF::APP::PresetHost presetHost{host, *component};
    std::unique_ptr<FXFDELAY::COMP::FXFDelayUI> ui;
    QQmlEngine engine;
};

/// Starts the module with the test's thread as its UI thread.
class StartedModule {
public:
    StartedModule() {
        FXFDELAY::registerProduct();
        EXPECT_TRUE(FXF::APP::ModuleStartup::startup());
    }
    ~StartedModule() { FXF::APP::ModuleStartup::shutdown(); }
};

// StartedModule comes before ObjectsInstance, so the module runs before the component is created
// and until it is gone.
class ObjectsTest : public testing::Test, StartedModule, public ObjectsInstance {
protected:
    ~ObjectsTest() override { EXPECT_THAT(warnings.take(), testing::IsEmpty()); }

    QtWarnings warnings;
};

} // namespace QV::TEST
