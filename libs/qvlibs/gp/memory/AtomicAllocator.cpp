#include "gp/memory/AtomicAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace QV::GP::Atomic {
namespace {

constexpr int addressBits = 48;
constexpr std::uint64_t addressMask = (std::uint64_t{1} << addressBits) - 1;
constexpr std::size_t plainAlignment = 8;
constexpr std::size_t wideAlignment = 32;

std::size_t roundUp(std::size_t size, std::size_t multiple) {
    return (size + multiple - 1) / multiple * multiple;
}

} // namespace

RegularAllocator::Link* RegularAllocator::TaggedStack::topOf(std::uint64_t head) noexcept {
    return reinterpret_cast<Link*>(head & addressMask);
}

std::uint64_t RegularAllocator::TaggedStack::nextHead(std::uint64_t head, Link* top) noexcept {
    return ((head >> addressBits) + 1) << addressBits | reinterpret_cast<std::uint64_t>(top);
}

void RegularAllocator::TaggedStack::push(Link* first, Link* last) noexcept {
    std::uint64_t head = head_.load();
    do {
        last->next.store(topOf(head), std::memory_order_relaxed);
    } while (!head_.compare_exchange_weak(head, nextHead(head, first)));
}

RegularAllocator::Link* RegularAllocator::TaggedStack::pop() noexcept {
    std::uint64_t head = head_.load();
    while (Link* top = topOf(head)) {
        if (head_.compare_exchange_weak(head, nextHead(head, top->next.load(std::memory_order_relaxed)))) return top;
    }
    return nullptr;
}

RegularAllocator::RegularAllocator(std::size_t userSize, std::size_t initialCount, std::size_t growCount, Flags flags)
    : headerSize_(flags == Flags::Align32 ? wideAlignment : plainAlignment),
      blockStride_(roundUp(userSize + headerSize_, headerSize_)),
      growCount_(std::max<std::size_t>(growCount > 0 ? growCount : initialCount, 1)) {
    addChunk(initialCount);
}

RegularAllocator::~RegularAllocator() {
    while (Link* chunk = chunks_.pop())
        std::free(chunk);
}

void* RegularAllocator::allocate() {
    while (true) {
        if (void* block = tryAllocate()) return block;
        if (!addChunk(growCount_)) throw std::bad_alloc();
    }
}

void* RegularAllocator::tryAllocate() noexcept {
    Link* block = freeBlocks_.pop();
    return block ? reinterpret_cast<std::byte*>(block) + headerSize_ : nullptr;
}

void RegularAllocator::deallocate(void* block) noexcept {
    Link* link = reinterpret_cast<Link*>(static_cast<std::byte*>(block) - headerSize_);
    freeBlocks_.push(link, link);
}

bool RegularAllocator::addChunk(std::size_t blockCount) noexcept {
    const std::size_t largestCount = (std::numeric_limits<std::size_t>::max() - headerSize_) / blockStride_;
    if (blockCount == 0 || blockCount > largestCount) return false;
    auto* memory = static_cast<std::byte*>(std::aligned_alloc(headerSize_, headerSize_ + blockCount * blockStride_));
    if (!memory) return false;

    const auto linkAt = [memory](std::size_t offset, Link* next) {
        return std::construct_at(reinterpret_cast<Link*>(memory + offset), next);
    };
    Link* chunk = linkAt(0, nullptr);
    chunks_.push(chunk, chunk);

    Link* const last = linkAt(headerSize_ + (blockCount - 1) * blockStride_, nullptr);
    Link* first = last;
    for (std::size_t i = blockCount - 1; i-- > 0;)
        first = linkAt(headerSize_ + i * blockStride_, first);
    freeBlocks_.push(first, last);
    return true;
}

} // namespace QV::GP::Atomic
