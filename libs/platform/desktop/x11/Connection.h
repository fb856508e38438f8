#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Plain requests on Qt's connection to the X server, for this library alone. UI thread only.
namespace QV::PLATFORM::X11 {

/// Null unless Qt runs on X11.
xcb_connection_t* connection();

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

/// Sends a request and waits for its reply. Null without a connection or on an error, such as a window that has gone.
template <auto request, auto receive, typename... Arguments>
auto ask(Arguments... arguments) {
    using Reply = std::remove_pointer_t<decltype(receive(nullptr, {}, nullptr))>;
    std::unique_ptr<Reply, FreeReply> reply;
    if (xcb_connection_t* const server = connection()) {
        xcb_generic_error_t* error = nullptr;
        reply.reset(receive(server, request(server, arguments...), &error));
        std::free(error);
    }
    return reply;
}

/// Sends a checked request that has no reply, and answers whether it succeeded. Qt hears nothing of an error.
template <auto request, typename... Arguments>
bool tell(Arguments... arguments) {
    xcb_connection_t* const server = connection();
    if (!server) return false;
    return !std::unique_ptr<xcb_generic_error_t, FreeReply>(xcb_request_check(server, request(server, arguments...)));
}

xcb_window_t rootWindow();
xcb_atom_t atom(std::string_view name);

/// A property of 32-bit items; empty when the window lacks it.
std::vector<std::uint32_t> readProperty(xcb_window_t window, std::string_view name);
std::string readText(xcb_window_t window, std::string_view name);
void writeProperty(xcb_window_t window, std::string_view name, std::string_view type,
                   const std::vector<std::uint32_t>& items);
void writeText(xcb_window_t window, std::string_view name, std::string_view type, std::string_view text);

/// Asks the window manager to do something to a window.
void sendToWindowManager(xcb_window_t window, std::string_view message, std::initializer_list<std::uint32_t> values);

/// The type of an event, whether the server or another client sent it.
inline std::uint8_t typeOf(const xcb_generic_event_t& event) {
    return event.response_type & 0x7F;
}

template <typename Event>
const Event& eventAs(const xcb_generic_event_t& event) {
    return reinterpret_cast<const Event&>(event);
}

/// Whether the event is the given one of the XInput 2 extension.
bool isInputEvent(const xcb_generic_event_t& event, std::uint16_t type);

} // namespace QV::PLATFORM::X11
