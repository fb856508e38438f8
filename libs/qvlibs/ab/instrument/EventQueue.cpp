#include "ab/instrument/EventQueue.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace QV::AB {
namespace {

constexpr std::size_t nodeBytes = 64;
constexpr std::size_t nodesPerChunk = 1000;

} // namespace

EventQueue::EventQueue() : nodePool_(nodeBytes, nodesPerChunk, nodesPerChunk) {
    // The pool frees its memory as a whole, so nodes still in use need no visit when the queue ends.
    static_assert(sizeof(Node) <= nodeBytes && std::is_trivially_destructible_v<Node>);
}

void EventQueue::post(const ParameterChange& change) {
    // Nodes leave the stack only all at once, so a head that has come round again is as good as the one that was read.
    Node* node = acquire({0, change});
    node->next = incoming_.load();
    while (!incoming_.compare_exchange_weak(node->next, node)) {
    }
}

void EventQueue::beginBlock(std::uint32_t frames) {
    clear();
    lastFrame_ = std::max(static_cast<std::int32_t>(frames) - 1, 0);
}

void EventQueue::addEvent(const Event& event) {
    Node* node = acquire({std::clamp(event.offset, 0, lastFrame_), event.content});

    node->previous = tail_;
    while (node->previous && node->previous->event.offset > node->event.offset)
        node->previous = node->previous->previous;
    node->next = std::exchange(node->previous ? node->previous->next : head_, node);
    (node->next ? node->next->previous : tail_) = node;
}

std::optional<Event> EventQueue::fetchAt(std::uint32_t frame) {
    const auto offset = nextOffset();
    if (!offset || *offset > frame) return std::nullopt;
    lastFetched_ = lastFetched_ ? lastFetched_->next : head_;
    return lastFetched_->event;
}

std::optional<std::uint32_t> EventQueue::nextOffset() const {
    const Node* node = lastFetched_ ? lastFetched_->next : head_;
    if (!node) return std::nullopt;
    return node->event.offset;
}

void EventQueue::clear() {
    while (head_)
        head_ = release(head_);
    tail_ = lastFetched_ = nullptr;
}

EventQueue::Node* EventQueue::acquire(const Event& event) {
    return std::construct_at(static_cast<Node*>(nodePool_.allocate()), Node{event});
}

EventQueue::Node* EventQueue::release(Node* node) {
    Node* next = node->next;
    nodePool_.deallocate(node);
    return next;
}

EventQueue::Node* EventQueue::takeStack() {
    Node* oldestFirst = nullptr;
    for (Node* node = incoming_.exchange(nullptr); node;)
        node = std::exchange(node->next, std::exchange(oldestFirst, node));
    return oldestFirst;
}

} // namespace QV::AB
