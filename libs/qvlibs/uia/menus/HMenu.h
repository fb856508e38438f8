#pragma once

#include <cstdint>
#include <optional>

class QMenu;

namespace QV::UIA {

struct MenuPosition;

/// A view of a menu, which may be none. The data of a command item's action is its command id. UI thread only.
class HMenu {
public:
    enum class ItemKind : std::int32_t { Command, Submenu, Separator };

    /// The id of a submenu, a separator, or a position that does not exist.
    static constexpr std::int32_t noCommand = -1;

    explicit HMenu(QMenu* handle = nullptr) : handle_(handle) {}
    virtual ~HMenu() = default;
    HMenu(const HMenu&) = default;
    HMenu& operator=(const HMenu&) = default;

    QMenu* handle() const { return handle_; }

    std::int32_t itemCount() const;
    std::int32_t itemId(std::int32_t position) const;
    ItemKind itemKind(std::int32_t position) const;

    /// Depth first, in the order of the items.
    std::optional<MenuPosition> findItem(std::int32_t id) const;

    /// Also inside submenus.
    void enableItem(std::int32_t id, bool enable) const;

private:
    QMenu* handle_;
};

class HMenuBar : public HMenu {
public:
    using HMenu::HMenu;
};

struct MenuPosition {
    HMenu menu;
    std::int32_t position = 0;
};

/// One command of a menu: the payload of `EventUpdateCommandItem` and, with `noCommand`, of `EventMenuAboutToPopUp`.
struct MenuEvent {
    std::int32_t command = HMenu::noCommand;
    HMenu* menu = nullptr;

    void enable(bool enabled) const { menu->enableItem(command, enabled); }
};

} // namespace QV::UIA
