#pragma once

#include "ab/instrument/Event.h"
#include "gp/memory/AtomicAllocator.h"

#include <atomic>
#include <optional>

namespace QV::AB {

/// The events of the current block in frame order, and the lock-free stack on which other threads post more.
/// Nothing here waits, and only a thousand events at once make it allocate. Audio thread unless noted.
class EventQueue {
public:
    EventQueue();

    /// Any thread.
    void post(const ParameterChange& change);
    bool hasPosted() const { return incoming_.load() != nullptr; }

    /// Takes what was posted and hands it to `consume`, oldest first. Any thread.
    template <typename Consumer>
    void takePosted(Consumer&& consume) {
        for (Node* node = takeStack(); node;) {
            const auto change = std::get<ParameterChange>(node->event.content);
            node = release(node);
            consume(change);
        }
    }

    /// Starts an empty list for a block of this length.
    void beginBlock(std::uint32_t frames);

    /// Adds the event behind all that are not later. An offset outside the block moves to its nearest frame.
    void addEvent(const Event& event);

    /// The next event that has not been fetched, if it is due at or before `frame`.
    std::optional<Event> fetchAt(std::uint32_t frame);

    /// The frame of the next event that has not been fetched.
    std::optional<std::uint32_t> nextOffset() const;

    /// Returns the block's events to the pool.
    void clear();

private:
    struct Node {
        Event event;
        Node* previous = nullptr;
        Node* next = nullptr;
    };

    Node* acquire(const Event& event);

    /// Answers the node's successor.
    Node* release(Node* node);
    Node* takeStack();

    GP::Atomic::RegularAllocator nodePool_;
    std::atomic<Node*> incoming_ = nullptr;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    Node* lastFetched_ = nullptr;
    std::int32_t lastFrame_ = 0;
};

} // namespace QV::AB
