#pragma once

#include "fxf/comp/parameters/TicketedValue.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace QV::FXF::COMP {

/// The only way between the DSP object and the rest of the program.
///
/// Every parameter has a slot, which shows the newest value written to it until the DSP side has taken that value, and
/// from then on what the DSP made of it. Any thread may write and read slots; only the DSP side, one thread at a time,
/// calls `deliver` and `publish`. Nothing here locks, waits or allocates, and nothing can overflow: a write that was
/// never delivered is simply replaced by the next one to the same slot.
class DspMailbox {
public:
    class Slot {
    public:
        virtual ~Slot() = default;

    protected:
        /// Normalised. Any thread.
        float shownValue() const { return cell_.load().value; }
        bool isJoined() const { return joined_; }

    private:
        friend DspMailbox;

        virtual void applyToDsp(float value) = 0;
        virtual float readFromDsp() const = 0;
        /// Whether the DSP may change the value on its own.
        virtual bool followsDsp() const = 0;

        AtomicTicketedValue cell_{{delivered, 0}}; ///< Ticket `delivered` once the DSP has it.
        bool joined_ = false;
    };

    /// These three while no other thread uses the mailbox.
    void add(Slot& slot);
    void clear();
    /// Marks a slot whose writes belong with others', which `deliver` may be asked to keep back.
    void join(Slot& slot) { slot.joined_ = true; }

    void post(Slot& slot, float value);
    /// Sends the value that the slot shows once more, without ever overwriting a newer write.
    void repost(Slot& slot);

    enum class Joined { Deliver, Keep };
    /// Applies the waiting writes in the order in which they were posted; with `Keep`, those of joined slots wait
    /// for the next delivery.
    void deliver(Joined joined = Joined::Deliver);
    /// Shows what the DSP has changed on its own.
    void publish();

    /// While deliveries are provisional, what the DSP makes of a value does not count: a slot that follows the DSP
    /// goes on showing the written value, and delivers it again each time.
    void setProvisional(bool provisional) { provisional_.store(provisional, std::memory_order_relaxed); }
    bool isProvisional() const { return provisional_.load(std::memory_order_relaxed); }

private:
    struct Delivery {
        Slot* slot;
        TicketedValue cell;
    };

    /// Tickets are odd, so none equals this even when they wrap around.
    static constexpr std::uint32_t delivered = 0;

    std::uint32_t takeTicket() { return nextTicket_.fetch_add(2); }
    static void showDspValue(Slot& slot, TicketedValue unlessChangedFrom);

    std::vector<Slot*> slots_;
    std::vector<Slot*> followers_;
    std::vector<Delivery> due_;
    std::atomic<std::uint32_t> nextTicket_ = 1;
    std::atomic<bool> hasMail_ = false;
    std::atomic<bool> provisional_ = false;
};

} // namespace QV::FXF::COMP
