#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace QV::HOST {

/// In device pixels.
struct Extent {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Extent&) const = default;
};

/// A key that reached the host, by its X11 key code.
struct KeyStroke {
    std::uint8_t keyCode = 0;
    bool isDown = true;

    bool operator==(const KeyStroke&) const = default;
};

/// A top-level X11 window on a connection of its own, as a DAW offers one to an editor. One thread at a time.
class Window {
public:
    /// Throws `std::runtime_error` when there is no display.
    explicit Window(std::string_view title);
    /// The top-level window that another client of the display made and keeps, as a host with a toolkit of its own
    /// does: this one only looks at it, resizes it and hears its keys.
    static Window around(std::uint32_t existing);

    std::uint32_t id() const { return id_; }
    xcb_connection_t* connection() const { return connection_.get(); }

    void show();
    void resize(Extent size);
    Extent size() const;

    /// What the screen shows of that part of the window, as 0xRRGGBB row by row; empty unless all of it is on show.
    std::vector<std::uint32_t> pixels(std::int16_t x, std::int16_t y, Extent area) const;

    /// Reads what the server has sent so far.
    void processEvents();
    bool closeRequested() const { return closeRequested_; }
    const std::vector<KeyStroke>& keys() const { return keys_; }

private:
    explicit Window(int* screenNumber);
    void listenForKeys() const;
    std::uint32_t atom(std::string_view name) const;

    /// The server destroys the window with it, unless another client made the window.
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection_;
    int screenNumber_ = 0;
    std::uint32_t id_ = 0;
    std::uint32_t closeMessage_ = 0;
    bool closeRequested_ = false;
    std::vector<KeyStroke> keys_;
};

} // namespace QV::HOST
