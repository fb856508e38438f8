/*
 * Plays the target's side of XDND over plain XCB, so that a test decides when a drag source gets
 * its reply. The constructor maps a window that declares itself XDND-aware. From then on next()
 * takes client messages off the connection, and answer() sends a status to the window that the
 * last of them named. The two share source_, which is none until a message has come, so next() has
 * to succeed before answer() has anyone to reply to.
 */
#pragma once

#include "support/WaitUntil.h"
#include "uia/Geometry.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

namespace QV::TEST {

/// Another program's drop target, on a connection of its own, that answers a source only when told to, as a busy
/// program does. It is white and lies above the other windows.
class SlowDropTarget {
public:
    // The order is that of the names in PrintTo(), which are looked up by value.
    enum class Message { Enter, Position, Leave, Drop };

    struct Heard {
        Message message;
        UIA::Point position{}; ///< On the screen, for a position.

        bool operator==(const Heard&) const = default;
        friend void PrintTo(const Heard& heard, std::ostream* out) {
            constexpr const char* names[] = {"enter", "position", "leave", "drop"};
            *out << names[static_cast<int>(heard.message)] << ' ' << heard.position.x << ' ' << heard.position.y;
        }
    };

    explicit SlowDropTarget(UIA::Rect area) {
        const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(server_.get())).data;
        // XCB reads the values in the order of the mask's bits: the back pixel first, then
        // override-redirect, which keeps a window manager from framing or moving the window.
        const std::uint32_t values[] = {screen.white_pixel, true};
        xcb_create_window(server_.get(), XCB_COPY_FROM_PARENT, handle, screen.root,
                          static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top),
                          static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        const std::uint32_t version = 5;
        xcb_change_property(server_.get(), XCB_PROP_MODE_REPLACE, handle, atom("XdndAware"), XCB_ATOM_ATOM, 32, 1,
                            &version);
        // The check waits for the server, so the window exists, has its property and is mapped
        // when the constructor returns.
        xcb_request_check(server_.get(), xcb_map_window_checked(server_.get(), handle));
    }

    /// Waits for the next message from a source.
    std::optional<Heard> next() {
        // A polled message is gone from the connection, so the predicate has to keep the one that
        // ends the wait.
        std::optional<Heard> heard;
        if (!waitUntil([&] { return (heard = poll()).has_value(); })) return {};
        return heard;
    }

    /// Answers the last position, taking a copy and asking to hear of every later move, or refusing. The rectangle in
    /// which a source need not ask again is left empty either way.
    void answer(bool accepting) const {
        constexpr std::uint32_t accepts = 1, wantsEveryPosition = 2;
        xcb_client_message_event_t status{};
        status.response_type = XCB_CLIENT_MESSAGE;
        status.format = 32;
        status.window = source_;
        status.type = atom("XdndStatus");
        status.data.data32[0] = handle;
        status.data.data32[1] = accepting ? accepts | wantsEveryPosition : 0;
        status.data.data32[4] = accepting ? atom("XdndActionCopy") : xcb_atom_t{XCB_ATOM_NONE};
        // With an empty event mask the server sends the event to the client that created the
        // source window.
        xcb_request_check(server_.get(), xcb_send_event_checked(server_.get(), false, source_, XCB_EVENT_MASK_NO_EVENT,
                                                                reinterpret_cast<const char*>(&status)));
    }

private:
    std::optional<Heard> poll() {
        while (const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_poll_for_event(server_.get()),
                                                                                      std::free}) {
            // The high bit marks events sent by another client, as XDND messages are, and must be
            // masked out before comparing.
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            const std::uint32_t* data = message.data.data32;
            source_ = data[0];
            if (message.type == atom("XdndEnter")) return Heard{Message::Enter};
            if (message.type == atom("XdndLeave")) return Heard{Message::Leave};
            if (message.type == atom("XdndDrop")) return Heard{Message::Drop};
            // The position packs x into the high 16 bits and y into the low ones: 0x00C80064 is
            // 200, 100.
            if (message.type == atom("XdndPosition"))
                return Heard{Message::Position,
                             {static_cast<std::int32_t>(data[2] >> 16), static_cast<std::int32_t>(data[2] & 0xFFFF)}};
        }
        return {};
    }

    xcb_atom_t atom(std::string_view name) const {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply{
            xcb_intern_atom_reply(server_.get(), xcb_intern_atom(server_.get(), false, name.size(), name.data()),
                                  nullptr),
            std::free};
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Must stay declared before `handle`, whose initialiser takes an id from this connection.
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> server_{xcb_connect(nullptr, nullptr),
                                                                           xcb_disconnect};
    xcb_window_t source_ = XCB_NONE;

public:
    const xcb_window_t handle = xcb_generate_id(server_.get());
};

} // namespace QV::TEST
