/*
 * Holds a copyable callable of a type known only at construction, in a fixed buffer inside the
 * object. The callable is wrapped in a function_holder, whose virtual methods run and identify it,
 * while manager_ points to the function that copies that holder type. A null manager_ means empty,
 * so it is set only after a holder stands in the buffer and cleared before the holder is
 * destroyed. Construction, copying and assignment all go through adopt.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace qv {

template <class Signature, std::size_t Capacity>
class inplace_function;

/// A type-erased callable that lives inside the object and never allocates. A callable that does not fit beside the
/// holder's own pointer is refused with `std::length_error`.
template <class Return, class... Arguments, std::size_t Capacity>
class inplace_function<Return(Arguments...), Capacity> {
public:
    inplace_function() = default;

    // Excluding the class itself leaves copies to the copy constructor instead of nesting one
    // object in another.
    template <class Callable>
    requires(!std::same_as<Callable, inplace_function> && std::is_invocable_r_v<Return, Callable&, Arguments...>)
        inplace_function(Callable callable) {
        adopt(function_holder<Callable>(std::move(callable)), &function_holder<Callable>::copy);
    }

    // Moves land here as well, since no move constructor is declared: the source keeps its
    // callable.
    inplace_function(const inplace_function& other) {
        if (other) adopt(other.holder(), other.manager_);
    }

    inplace_function& operator=(const inplace_function& other) {
        if (this == &other) return *this;
        // The old callable goes first because both would need the same storage. If the copy then
        // throws, this object stays empty.
        reset();
        if (other) adopt(other.holder(), other.manager_);
        return *this;
    }

    ~inplace_function() { reset(); }

    explicit operator bool() const { return manager_ != nullptr; }

    /// The object must not be empty.
    Return operator()(Arguments... arguments) const { return holder().invoke(std::forward<Arguments>(arguments)...); }

    const std::type_info& target_type() const { return *this ? holder().target_type() : typeid(void); }

private:
    struct function_base {
        virtual ~function_base() = default;
        virtual Return invoke(Arguments... arguments) = 0;
        virtual const std::type_info& target_type() const = 0;
    };

    template <class Callable>
    struct function_holder final : function_base {
        static_assert(alignof(Callable) <= alignof(void*), "the storage is only pointer-aligned");

        explicit function_holder(Callable held) : callable(std::move(held)) {}

        Return invoke(Arguments... arguments) override {
            // The cast lets a callable that returns a value serve a signature that returns void.
            return static_cast<Return>(std::invoke(callable, std::forward<Arguments>(arguments)...));
        }

        const std::type_info& target_type() const override { return typeid(Callable); }

        static std::size_t copy(const function_base& source, void* destination, std::size_t capacity) {
            // The size includes the virtual table pointer: with 8-byte pointers, a capacity of 32
            // typically leaves 24 bytes for the callable. A holder's size is never 0, so 0 can
            // mean "does not fit".
            if (sizeof(function_holder) > capacity) return 0;
            std::construct_at(static_cast<function_holder*>(destination), static_cast<const function_holder&>(source));
            return sizeof(function_holder);
        }

        Callable callable;
    };

    /// Copies a holder into a storage, and returns the bytes used or 0 when it does not fit.
    using Manager = std::size_t (*)(const function_base& source, void* destination, std::size_t capacity);

    void adopt(const function_base& source, Manager manager) {
        if (manager(source, storage_, Capacity) == 0)
            throw std::length_error("The object trying to be constructed exceeds internal storage size.");
        // Set last, so that a refused or throwing copy leaves no manager behind and reset does not
        // destroy a holder that was never built.
        manager_ = manager;
    }

    void reset() {
        if (std::exchange(manager_, nullptr)) std::destroy_at(&holder());
    }

    // Valid only while manager_ is set.
    function_base& holder() const { return *std::launder(reinterpret_cast<function_base*>(storage_)); }

    Manager manager_ = nullptr;
    // Mutable because the const call operator runs the callable as non-const, so a call may change
    // the callable's state.
    alignas(void*) mutable std::byte storage_[Capacity];
};

} // namespace qv
