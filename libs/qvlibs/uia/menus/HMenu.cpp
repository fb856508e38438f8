/*
 * Reads a `QMenu` by position and finds its commands by id, submenus included. Each query goes
 * back to the menu's current actions, so nothing is cached and a position holds only until the
 * menu changes.
 */
#include "uia/menus/HMenu.h"

#include <QMenu>

namespace QV::UIA {

namespace {

QAction* itemAt(const QMenu* menu, std::int32_t position) {
    // `value` gives null for a position out of range, negative ones included.
    return menu ? menu->actions().value(position) : nullptr;
}

} // namespace

std::int32_t HMenu::itemCount() const {
    return handle_ ? static_cast<std::int32_t>(handle_->actions().size()) : 0;
}

std::int32_t HMenu::itemId(std::int32_t position) const {
    const QAction* item = itemAt(handle_, position);
    // A command whose action has no data reads as 0, not as `noCommand`.
    return item && itemKind(position) == ItemKind::Command ? item->data().toInt() : noCommand;
}

HMenu::ItemKind HMenu::itemKind(std::int32_t position) const {
    const QAction* item = itemAt(handle_, position);
    // A position that does not exist counts as a separator too.
    if (!item || item->isSeparator()) return ItemKind::Separator;
    return QMenu::menuInAction(item) ? ItemKind::Submenu : ItemKind::Command;
}

std::optional<MenuPosition> HMenu::findItem(std::int32_t id) const {
    for (std::int32_t position = 0; position < itemCount(); ++position) {
        if (itemKind(position) == ItemKind::Submenu) {
            // The position found refers to the submenu, and the result carries that submenu along.
            if (auto found = HMenu(QMenu::menuInAction(itemAt(handle_, position))).findItem(id)) return found;
        } else if (itemKind(position) == ItemKind::Command && itemId(position) == id) {
            return MenuPosition{*this, position};
        }
    }
    return {};
}

void HMenu::enableItem(std::int32_t id, bool enable) const {
    // Only the first item with the id changes; an unknown id does nothing.
    if (const auto found = findItem(id)) itemAt(found->menu.handle(), found->position)->setEnabled(enable);
}

} // namespace QV::UIA
