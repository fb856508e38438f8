#include "platform/desktop/x11/Connection.h"

#include <QGuiApplication>
#include <xcb/xinput.h>

#include <algorithm>

namespace QV::PLATFORM::X11 {

namespace {

template <typename Items>
Items readItems(xcb_window_t window, std::string_view name) {
    constexpr std::uint32_t longestInWords = 0x10000;
    using Item = typename Items::value_type;
    const auto reply =
        ask<xcb_get_property, xcb_get_property_reply>(false, window, atom(name), XCB_ATOM_ANY, 0, longestInWords);
    if (!reply || reply->format != 8 * sizeof(Item)) return {};
    const auto* first = static_cast<const Item*>(xcb_get_property_value(reply.get()));
    return Items(first, first + reply->value_len);
}

template <typename Items>
void writeItems(xcb_window_t window, std::string_view name, std::string_view type, const Items& items) {
    tell<xcb_change_property_checked>(XCB_PROP_MODE_REPLACE, window, atom(name), atom(type),
                                      8 * sizeof(typename Items::value_type), items.size(), items.data());
}

} // namespace

xcb_connection_t* connection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != u"xcb") return nullptr;
    return application->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow() {
    xcb_connection_t* const server = connection();
    if (!server) return XCB_NONE;

    char* host = nullptr;
    int display = 0;
    int screen = 0;
    xcb_parse_display(nullptr, &host, &display, &screen);
    std::free(host);

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(server));
    for (; screen > 0 && screens.rem > 1; --screen)
        xcb_screen_next(&screens);
    return screens.data->root;
}

xcb_atom_t atom(std::string_view name) {
    const auto reply = ask<xcb_intern_atom, xcb_intern_atom_reply>(false, name.size(), name.data());
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> readProperty(xcb_window_t window, std::string_view name) {
    return readItems<std::vector<std::uint32_t>>(window, name);
}

std::string readText(xcb_window_t window, std::string_view name) {
    return readItems<std::string>(window, name);
}

void writeProperty(xcb_window_t window, std::string_view name, std::string_view type,
                   const std::vector<std::uint32_t>& items) {
    writeItems(window, name, type, items);
}

void writeText(xcb_window_t window, std::string_view name, std::string_view type, std::string_view text) {
    writeItems(window, name, type, text);
}

void sendToWindowManager(xcb_window_t window, std::string_view message, std::initializer_list<std::uint32_t> values) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(message);
    std::copy_n(values.begin(), std::min(values.size(), std::size(event.data.data32)), event.data.data32);
    tell<xcb_send_event_checked>(false, rootWindow(),
                                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                 reinterpret_cast<const char*>(&event));
}

bool isInputEvent(const xcb_generic_event_t& event, std::uint16_t type) {
    if (typeOf(event) != XCB_GE_GENERIC) return false;
    const auto& generic = eventAs<xcb_ge_generic_event_t>(event);
    const auto* extension = xcb_get_extension_data(connection(), &xcb_input_id);
    return extension && generic.extension == extension->major_opcode && generic.event_type == type;
}

} // namespace QV::PLATFORM::X11
