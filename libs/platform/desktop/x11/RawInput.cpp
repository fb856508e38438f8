#include "platform/desktop/x11/RawInput.h"

#include "platform/desktop/x11/Connection.h"

#include <xcb/xinput.h>

#include <bit>

namespace QV::PLATFORM::X11 {

namespace {

bool movesRelatively(xcb_input_device_id_t device) {
    const auto reply = ask<xcb_input_xi_query_device, xcb_input_xi_query_device_reply>(device);
    if (!reply || reply->num_infos == 0) return false;
    const auto* info = xcb_input_xi_query_device_infos_iterator(reply.get()).data;
    for (auto each = xcb_input_xi_device_info_classes_iterator(info); each.rem; xcb_input_device_class_next(&each)) {
        if (each.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR)
            return reinterpret_cast<const xcb_input_valuator_class_t*>(each.data)->mode ==
                   XCB_INPUT_VALUATOR_MODE_RELATIVE;
    }
    return false;
}

/// The desktop's setting runs from -1 to 1.
std::int32_t speedOf(xcb_input_device_id_t device) {
    const auto reply = ask<xcb_input_xi_get_property, xcb_input_xi_get_property_reply>(
        device, false, atom("libinput Accel Speed"), XCB_ATOM_ANY, 0, 1);
    if (!reply || reply->format != 32 || reply->num_items == 0) return RawMotionMessage::defaultSpeed;
    const auto setting =
        std::bit_cast<float>(*static_cast<const std::uint32_t*>(xcb_input_xi_get_property_items(reply.get())));
    return std::max(1, scaled(RawMotionMessage::defaultSpeed, 1 + setting));
}

double toDouble(xcb_input_fp3232_t value) {
    return value.integral + std::ldexp(value.frac, -32);
}

bool motionWanted = false;
int buttonSelections = 0;

/// The server keeps one mask for both.
void selectEvents() {
    constexpr std::uint32_t motion = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    constexpr std::uint32_t buttons =
        XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    const struct {
        xcb_input_event_mask_t header;
        std::uint32_t events;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, (motionWanted ? motion : 0) | (buttonSelections > 0 ? buttons : 0)};
    tell<xcb_input_xi_select_events_checked>(rootWindow(), 1, &mask.header);
}

/// A raw event has the button from before a left-handed user's mapping.
std::uint32_t mappedButton(std::uint32_t physical) {
    const auto mapping = ask<xcb_get_pointer_mapping, xcb_get_pointer_mapping_reply>();
    if (!mapping || physical == 0 || physical > mapping->map_len) return physical;
    return xcb_get_pointer_mapping_map(mapping.get())[physical - 1];
}

} // namespace

void selectRawMotion(bool wanted) {
    motionWanted = wanted;
    selectEvents();
}

RawButtonSelection::RawButtonSelection() {
    ++buttonSelections;
    selectEvents();
}

RawButtonSelection::~RawButtonSelection() {
    --buttonSelections;
    selectEvents();
}

std::optional<RawButton> readRawButton(const xcb_generic_event_t& event) {
    const bool isDown = isInputEvent(event, XCB_INPUT_RAW_BUTTON_PRESS);
    if (!isDown && !isInputEvent(event, XCB_INPUT_RAW_BUTTON_RELEASE)) return {};

    switch (mappedButton(eventAs<xcb_input_raw_button_press_event_t>(event).detail)) {
    case XCB_BUTTON_INDEX_1: return RawButton{MouseButton::Left, isDown};
    case XCB_BUTTON_INDEX_2: return RawButton{MouseButton::Middle, isDown};
    case XCB_BUTTON_INDEX_3: return RawButton{MouseButton::Right, isDown};
    default: return {};
    }
}

std::optional<RawMotionMessage> readRawMotion(const xcb_generic_event_t& event) {
    if (!isInputEvent(event, XCB_INPUT_RAW_MOTION)) return {};
    const auto& motion = eventAs<xcb_input_raw_motion_event_t>(event);
    if (motion.valuators_len == 0) return {};

    // Only the axes that moved have a value, and a wheel is a further axis.
    const std::uint32_t axes = *xcb_input_raw_button_press_valuator_mask(&motion);
    const bool hasX = axes & 1;
    const bool hasY = axes & 2;
    if ((!hasX && !hasY) || !movesRelatively(motion.sourceid)) return {};
    const xcb_input_fp3232_t* values = xcb_input_raw_button_press_axisvalues_raw(&motion);
    return RawMotionMessage{hasX ? toDouble(values[0]) : 0, hasY ? toDouble(values[hasX ? 1 : 0]) : 0,
                            speedOf(motion.sourceid)};
}

} // namespace QV::PLATFORM::X11
