/*
 * Checks the objects that stand between QML controls and the delay's parameters: how they convert
 * values, when they tell the host and when they notify bindings. Scripts act as the controls
 * would, while the recording host shows the gestures and writes that result. Changes made on the
 * parameter itself arrive through the UI's timer, so tests either process events until they show
 * or send the timer events themselves. Counting evaluations proves that nothing is redrawn without
 * need.
 */
#include "ObjectsTest.h"
#include "fxf/qt/parameters/QIntParameterUI.h"
#include "fxf_support/ProbeComponent.h"

#include <QMetaProperty>
#include <QQmlComponent>

namespace QV::TEST {
namespace {

using namespace FXF::COMP;
using testing::ElementsAre;

/// The delay's objects, used from QML as the controls use them.
class ParameterObjects : public ObjectsTest {
protected:
    /// A live binding to the expression, and a count of the times that it was evaluated.
    struct Binding {
        std::string value() const { return object->property("value").toString().toStdString(); }
        int evaluations() const { return object->property("log").toMap()["count"].toInt(); }
        std::unique_ptr<QObject> object;
    };
    // The count sits inside a JavaScript object because changing a member of it notifies nobody.
    // As a property of its own it would trigger the very binding that raises it.
    Binding bind(const QByteArray& expression) {
        QQmlComponent source(&engine);
        source.setData("import QtQml\nQtObject { property var log: ({count: 0})\n"
                       "property string value: { ++log.count; return '' + (" +
                           expression + ") } }",
                       {});
        return {std::unique_ptr<QObject>(source.create())};
    }
};

TEST_F(ParameterObjects, StandForTheThirtyTwoControlsInOrder) {
    const QMetaObject& meta = *ui->metaObject();
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), 32);
    for (int number = 1; number <= 32; ++number) {
        // The properties of the class itself start at propertyOffset(). Its first one belongs to
        // control 1, and slice(1) drops the letter, so that "M3" gives "3".
        const QByteArray name = meta.property(meta.propertyOffset() + number - 1).name();
        EXPECT_EQ(run("ui." + name + ".identifier.slice(1)"), std::to_string(number)) << name.data();
    }
    EXPECT_EQ(run("var p = ui.paramTimeModeSingle; [p.name, p.numSteps, p.value, p.maximumValue, p.valueStr].join()"),
              "Time Mode,4,3,1,ms");
    EXPECT_EQ(run("var p = ui.paramFilterSync; [p.numSteps, p.value, p.valueStr, p.automationID].join()"),
              "2,false,Off,-1");
    for (const char* type :
         {"QFloatParameterUI", "QFloatROParameterUI", "QIntFloatParameterUI", "QIntParameterUI", "QBoolParameterUI"})
        EXPECT_TRUE(QMetaType::fromName(QByteArray("QQmlListProperty<QV::FXF::COMP::") + type + ">").isValid()) << type;
}

TEST_F(ParameterObjects, WrapALoneWriteInAGestureAndLeaveADragsOpen) {
    run("ui.paramMix.value = 0.25");
    run("ui.paramMix.value = 0.25");
    // The repeated value opens and closes a gesture but sends no second "set".
    EXPECT_THAT(host.takeCalls(), ElementsAre("begin 2", "set 2", "end 2", "begin 2", "end 2"));

    run("var p = ui.paramMix; p.touched = true; p.value = 0.5; p.normalizedValue = 1");
    // While the control is touched the writes share its gesture, which ends only when the touch
    // does.
    EXPECT_THAT(host.takeCalls(), ElementsAre("begin 2", "set 2", "set 2"));
    run("ui.paramMix.touched = false");
    EXPECT_THAT(host.takeCalls(), ElementsAre("end 2"));
}

TEST_F(ParameterObjects, EndAnOpenGestureWhenTheEditorCloses) {
    run("ui.paramFeedback.touched = true");
    ui.reset();
    EXPECT_THAT(host.takeCalls(), ElementsAre("begin 3", "end 3"));
    EXPECT_EQ(component->ui(), nullptr);
}

TEST_F(ParameterObjects, OutliveTheirComponentHarmlessly) {
    run("ui.paramFeedback.touched = true");
    component->release();
    // The write after the release leaves no "set 3", and the gesture is ended once, not again by
    // the script.
    EXPECT_EQ(run("var p = ui.paramFeedback; p.value = 1; p.touched = false; p.valueStr + ui.viewScaleFactor"), "1");
    EXPECT_THAT(host.takeCalls(), ElementsAre("begin 3", "end 3"));
}

TEST_F(ParameterObjects, ConvertBetweenTheShownFormAndTheParameter) {
    struct Case {
        QByteArray object;
        const char* script;
        const char* shown;
        float held;
    };
    // Four modes share the range evenly: 0.24 * 4 = 0.96 still gives mode 0, and 0.999 * 4 = 3.996
    // gives mode 3. Writing mode 1 stores 1/3, its place between 0 and 3. A normalized value is
    // held as written, so the parameter keeps 0.24 although mode 0 is shown, whereas a shown value
    // is first moved to the nearest step, as 0.25 to 0.2.
    const Case cases[] = {
        {"paramTimeModeSingle", "p.value = 1; p.valueStr", "Dotted", 1.0f / 3},
        {"paramTimeModeSingle", "p.normalizedValue = 0.999; p.value", "3", 0.999f},
        {"paramTimeModeSingle", "p.normalizedValue = 0.24; p.value", "0", 0.24f},
        {"paramTimeModeSingle", "p.setToDefaultValue(); p.value", "3", 1},
        {"paramPhaserFeedback", "p.value = 0.25; p.value.toFixed(3)", "0.200", 0.2f},
        {"paramPhaserFeedback", "p.normalizedValue = 0.9; p.value + ' ' + p.valueStr", "1 5", 0.9f},
        {"paramPhaserFeedback", "p.setToDefaultValue(); p.valueDefault.toFixed(3)", "0.600", 0.6f},
        {"paramPhaserSync", "p.value = true; p.valueStr", "On", 1},
        {"paramMix", "p.value = 1; p.setToPresetValue(); p.valuePreset", "0.125", 0.125f},
    };
    // Becomes the value that setToPresetValue() returns to in the last case.
    parameter("M3").setLoadedValue(0.125);
    for (const auto& [object, script, shown, held] : cases) {
        EXPECT_EQ(run("var p = ui." + object + "; " + script), shown) << script;
        EXPECT_FLOAT_EQ(parameter(run("ui." + object + ".identifier")).getValue<float>(), held) << script;
    }
}

TEST_F(ParameterObjects, FollowTheHostSilentlyAndOtherwiseStayStill) {
    const Binding idle = bind("ui.paramMix.value + ui.paramMix.valueStr + ui.paramInputLevelMono.value");
    const Binding style = bind("ui.paramStyle.valueStr + ui.paramStyleDiffusionSize.automationID");
    // Two texts joined: "Modern" and the automation ID -1. With the style Diffusion the same
    // control gets the ID 10.
    EXPECT_EQ(style.value(), "Modern-1");

    parameter("M14").setValue(1, ChangeSource::Host);
    EXPECT_TRUE(processEventsUntil([&] { return style.value() == "Diffusion10"; }));
    EXPECT_EQ(idle.evaluations(), 1);
    // No "set" appears, as the host must not be sent back its own change.
    EXPECT_THAT(host.takeCalls(), ElementsAre("display"));
}

TEST_F(ParameterObjects, ReadATextAgainWhenOnlyItsUnitChanges) {
    run("ui.paramTimeModeSingle.value = 0; ui.paramDelayTimeSingle.value = 0; ui.paramFilterRate.value = 0");
    const Binding texts = bind("ui.paramDelayTimeSingle.valueStr + ' ' + ui.paramFilterRate.valueStr");
    EXPECT_EQ(texts.value(), "1/64 0.10 Hz");
    run("ui.paramTimeModeSingle.value = 2; ui.paramFilterSync.value = true");
    // Both values are still 0. Only the mode and the sync switch have changed, so the texts must
    // be read again without a change of value.
    EXPECT_EQ(texts.value(), "1/64T 4/1");
}

TEST_F(ParameterObjects, OnOneParameterFollowEachOther) {
    const Binding writer = bind("ui.paramMix.value");
    auto* second = ui->add<QFloatROParameterUI>("M3");
    run("ui.paramMix.value = 1");
    EXPECT_TRUE(processEventsUntil([&] { return second->value() == 1; }));
    // One evaluation at the start and one for the write; the later poll adds none.
    EXPECT_EQ(writer.evaluations(), 2);
    EXPECT_THROW(ui->add<QFloatParameterUI>("X99"), std::invalid_argument);
}

// Each value that a meter or an LED takes is a frame of the whole scene to draw, while the audio moves it all the time.
TEST_F(ParameterObjects, AMeterTakesAValueOnEveryFourthPollOnlyAndLosesNoneMeanwhile) {
    // With the timers stopped, only the events sent by poll() count, so the number of polls is
    // exact.
    ui->stopTimers();
    auto* meter = ui->add<QFloatROParameterUI>("M3");
    const auto poll = [&] {
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(ui.get(), &tick);
    };
    int meterValues = 0, knobValues = 0;
    QObject::connect(meter, &QFloatROParameterUI::onValueChanged, [&] { ++meterValues; });
    QObject::connect(ui->property("paramMix").value<QFloatParameterUI*>(), &QFloatParameterUI::onValueChanged,
                     [&] { ++knobValues; });

    constexpr int polls = 12;
    for (int step = 1; step <= polls; ++step) {
        // Each step gives a new value, from 1/16 to 12/16, so the knob changes on all 12 polls and
        // the meter on 3.
        parameter("M3").setValue(step / 16.0, ChangeSource::Host);
        poll();
    }
    EXPECT_EQ(meterValues, polls / 4);
    EXPECT_EQ(knobValues, polls);

    parameter("M3").setValue(0.875, ChangeSource::Host);
    // Four polls include one turn of the meter wherever its count stands, so the last value
    // arrives.
    for (int later = 0; later < 4; ++later)
        poll();
    EXPECT_EQ(meter->value(), 0.875f);
}

TEST_F(ParameterObjects, ServeAnIntegerParameterToo) {
    PROBE::Probe probe;
    probe.init(host);
    QComponentUI probeUI(probe, presetHost, nullptr);
    engine.rootContext()->setContextProperty("count", probeUI.add<QIntParameterUI>("N"));
    // 3 of at most 4 is 0.75.
    EXPECT_EQ(run("count.value = 3; [count.value, count.valueStr, count.normalizedValue, count.maximumValue].join()"),
              "3,75%,0.75,4");
}

TEST_F(ParameterObjects, TheViewStateReachesQml) {
    const Binding view = bind("ui.viewScaleFactor + ' ' + ui.transitionsEnabled");
    EXPECT_EQ(view.value(), "1.25 false");
    component->setViewSize(200);
    ui->enableTransitions();
    EXPECT_EQ(view.value(), "2 true");

    const Binding compact = bind("ui.isRVXCompactView");
    for (int repeat = 0; repeat < 2; ++repeat)
        ui->setRVXViewMode(AB::Editor::eRVXViewMode::Compact);
    EXPECT_EQ(compact.value(), "true");
    // The first evaluation and the change to Compact; setting the same mode again adds none.
    EXPECT_EQ(compact.evaluations(), 2);
}

} // namespace
} // namespace QV::TEST
