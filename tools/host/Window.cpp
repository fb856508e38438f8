/*
 * Wraps one X11 window and its private xcb connection. Requests that change the window wait until
 * the server has dealt with them, so other connections can see the effect as soon as the method
 * returns. Input flows the other way: processEvents drains what has arrived into keys_ and
 * closeRequested_, which callers then look at. Neither changes between calls of processEvents.
 */
#include "host/Window.h"

#include "host/Reply.h"

#include <xcb/xcb.h>

#include <array>
#include <stdexcept>

namespace QV::HOST {

namespace {

constexpr std::uint8_t bitsPerCharacter = 8;
constexpr std::uint8_t bitsPerNumber = 32;

/// Set in the type of an event that a client has sent.
constexpr std::uint8_t sentByClient = 0x80;

/// Waits for the request, because the plug-in looks at the result through another connection.
void finish(xcb_connection_t* connection, xcb_void_cookie_t request) {
    ownReply(xcb_request_check(connection, request));
}

} // namespace

Window::Window(int* screenNumber) : connection_(nullptr, xcb_disconnect) {
    connection_.reset(xcb_connect(nullptr, screenNumber));
    // xcb_connect returns a connection object even on failure, so a null check would not do.
    if (xcb_connection_has_error(connection())) throw std::runtime_error("Cannot open the display");
    closeMessage_ = atom("WM_DELETE_WINDOW");
}

// The delegated constructor writes screenNumber_ in its body, after the member's initialiser has
// run, so the value survives and selects the screen below.
Window::Window(std::string_view title) : Window(&screenNumber_) {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection()));
    for (int skipped = 0; skipped < screenNumber_; ++skipped)
        xcb_screen_next(&screen);

    id_ = xcb_generate_id(connection());
    const std::array<std::uint32_t, 1> attributes{screen.data->black_pixel};
    // X11 refuses windows of zero width or height, so this one starts at 1 by 1. It stays unmapped
    // until show.
    xcb_create_window(connection(), XCB_COPY_FROM_PARENT, id_, screen.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, attributes.data());
    listenForKeys();
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, bitsPerCharacter,
                        static_cast<std::uint32_t>(title.size()), title.data());
    // Listing WM_DELETE_WINDOW makes the window manager send a message when the user closes the
    // window, instead of cutting the connection.
    finish(connection(), xcb_change_property_checked(connection(), XCB_PROP_MODE_REPLACE, id_, atom("WM_PROTOCOLS"),
                                                     XCB_ATOM_ATOM, bitsPerNumber, 1, &closeMessage_));
}

Window Window::around(std::uint32_t existing) {
    Window window(nullptr);
    window.id_ = existing;
    window.listenForKeys();
    return window;
}

/// Each client has its own event mask on a window, so this takes nothing from the window's maker.
void Window::listenForKeys() const {
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    finish(connection(), xcb_change_window_attributes_checked(connection(), id_, XCB_CW_EVENT_MASK, &events));
}

std::uint32_t Window::atom(std::string_view name) const {
    const auto request = xcb_intern_atom(connection(), false, static_cast<std::uint16_t>(name.size()), name.data());
    const auto reply = ownReply(xcb_intern_atom_reply(connection(), request, nullptr));
    return reply ? reply->atom : 0;
}

void Window::show() {
    finish(connection(), xcb_map_window_checked(connection(), id_));
}

void Window::resize(Extent size) {
    // X11 expects the values in the order of their mask bits, width before height.
    const std::array values{size.width, size.height};
    finish(connection(), xcb_configure_window_checked(
                             connection(), id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data()));
}

Extent Window::size() const {
    const auto geometry = ownReply(xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), id_), nullptr));
    return geometry ? Extent{geometry->width, geometry->height} : Extent{};
}

std::vector<std::uint32_t> Window::pixels(std::int16_t x, std::int16_t y, Extent area) const {
    constexpr std::uint32_t colourPlanes = 0xFFFFFF;
    const auto request =
        xcb_get_image(connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, id_, x, y, static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), colourPlanes);
    const auto image = ownReply(xcb_get_image_reply(connection(), request, nullptr));
    if (!image) return {};
    const auto* first = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    // The reply's length counts units of four bytes, one pixel each at 32 bits per pixel: an area
    // of 10 by 4 gives 40.
    return {first, first + image->length};
}

void Window::processEvents() {
    while (const auto event = ownReply(xcb_poll_for_event(connection()))) {
        // Window managers send the close message as a client, which sets the top bit: 33 arrives
        // as 161 and matches XCB_CLIENT_MESSAGE only once the bit is cleared.
        const int type = event->response_type & ~sentByClient;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            // Press and release events share one layout, so one cast serves both.
            keys_.push_back({reinterpret_cast<const xcb_key_press_event_t&>(*event).detail, type == XCB_KEY_PRESS});
        } else if (type == XCB_CLIENT_MESSAGE) {
            closeRequested_ |=
                reinterpret_cast<const xcb_client_message_event_t&>(*event).data.data32[0] == closeMessage_;
        }
    }
    // A lost connection counts as closing, or a loop that waits for the user to close the window
    // would never end.
    if (xcb_connection_has_error(connection())) closeRequested_ = true;
}

} // namespace QV::HOST
