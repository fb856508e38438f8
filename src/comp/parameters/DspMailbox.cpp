/*
 * Carries values between slots and the DSP through one atomic cell per slot, which holds a ticket
 * and a value. A post puts a fresh ticket in the cell; a delivery collects the ticketed cells,
 * applies them in ticket order and then replaces each with what the DSP reads back, unless a newer
 * write has come in. Publishing does the same replacement for followers with nothing waiting.
 */
#include "fxf/comp/parameters/DspMailbox.h"

#include <algorithm>

namespace QV::FXF::COMP {

namespace {

// The signed difference survives wrap-around: 0xFFFFFFFF - 1 is -2 when signed, so the last ticket
// before the wrap is earlier than 1.
bool isEarlier(std::uint32_t ticket, std::uint32_t other) {
    return static_cast<std::int32_t>(ticket - other) < 0;
}

} // namespace

void DspMailbox::add(Slot& slot) {
    slots_.push_back(&slot);
    if (slot.followsDsp()) followers_.push_back(&slot);
    // A delivery holds at most one entry per slot, so it never has to allocate.
    due_.reserve(slots_.size());
    showDspValue(slot, slot.cell_);
}

void DspMailbox::clear() {
    slots_.clear();
    followers_.clear();
}

void DspMailbox::post(Slot& slot, float value) {
    // The cell goes before the flag; the other way round, a delivery could clear the flag, miss
    // this write and leave it lying.
    slot.cell_ = {takeTicket(), value};
    hasMail_ = true;
}

void DspMailbox::repost(Slot& slot) {
    TicketedValue cell = slot.cell_;
    if (cell.ticket == delivered && slot.cell_.compare_exchange_strong(cell, {takeTicket(), cell.value}))
        hasMail_ = true;
}

void DspMailbox::deliver(Joined joined) {
    if (!hasMail_ || !hasMail_.exchange(false)) return;

    // Writes that arrive during the scan wait for the next one, or they could overtake a slot already passed.
    const std::uint32_t firstLateTicket = nextTicket_;
    due_.clear();
    for (Slot* slot : slots_) {
        const TicketedValue cell = slot->cell_;
        if (cell.ticket == delivered || !isEarlier(cell.ticket, firstLateTicket)) continue;
        if (joined == Joined::Keep && slot->joined_) {
            hasMail_ = true;
        } else {
            due_.push_back({slot, cell});
        }
    }
    std::ranges::sort(due_, isEarlier, [](const Delivery& delivery) { return delivery.cell.ticket; });

    for (const auto& [slot, cell] : due_)
        slot->applyToDsp(cell.value);
    // Read back only after all writes are applied, since a later one may change what an earlier
    // slot reads.
    for (const auto& [slot, cell] : due_) {
        if (isProvisional() && slot->followsDsp()) {
            hasMail_ = true;
        } else {
            showDspValue(*slot, cell);
        }
    }
}

void DspMailbox::publish() {
    for (Slot* slot : followers_) {
        const TicketedValue cell = slot->cell_;
        if (cell.ticket == delivered) showDspValue(*slot, cell);
    }
}

void DspMailbox::showDspValue(Slot& slot, TicketedValue unlessChangedFrom) {
    const float value = slot.readFromDsp();
    if (unlessChangedFrom.ticket == delivered && unlessChangedFrom.value == value) return;
    slot.cell_.compare_exchange_strong(unlessChangedFrom, {delivered, value});
}

} // namespace QV::FXF::COMP
