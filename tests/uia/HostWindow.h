/*
 * Plays the program that takes in an editor: a bare X window on a separate connection, so that to
 * the server it belongs to another client than Qt. The constructor creates and maps it, and
 * keyCodes() gathers the presses that have arrived so far without waiting for more. Requests that
 * are checked wait for the server, so they have taken effect when the call returns.
 */
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace QV::TEST {

/// A host's editor window, on a connection of its own.
class HostWindow {
public:
    HostWindow() {
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(server_.get(), 0, handle, xcb_setup_roots_iterator(xcb_get_setup(server_.get())).data->root,
                          100, 50, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, XCB_CW_EVENT_MASK, &events);
        xcb_request_check(server_.get(), xcb_map_window_checked(server_.get(), handle));
    }

    /// A child that takes no keys, like the one that a toolkit hands to an editor.
    xcb_window_t addSocket() const {
        const xcb_window_t socket = xcb_generate_id(server_.get());
        xcb_request_check(server_.get(), xcb_create_window_checked(server_.get(), 0, socket, handle, 0, 0, 1, 1, 0,
                                                                   XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, 0, nullptr));
        return socket;
    }

    void destroy() const { xcb_request_check(server_.get(), xcb_destroy_window_checked(server_.get(), handle)); }

    const std::vector<int>& keyCodes() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(server_.get())) {
            // X sets the top bit of the type on events that a client sent. The mask drops it, so
            // that forwarded keys count like real ones.
            const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS && key->event == handle)
                keyCodes_.push_back(key->detail);
            std::free(event);
        }
        return keyCodes_;
    }

private:
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> server_{xcb_connect(nullptr, nullptr),
                                                                           xcb_disconnect};
    std::vector<int> keyCodes_;

public:
    // Declared after server_, from which its id is drawn: members are initialized in the order of
    // declaration.
    const xcb_window_t handle = xcb_generate_id(server_.get());
};

} // namespace QV::TEST
