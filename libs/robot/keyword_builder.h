#pragma once

#include "robot/bind_parameters.h"

#include <stdexcept>

namespace qv::robot::detail {

using definer = std::function<void(const std::string& name, const keyword&)>;

// What a builder asks for next.
struct name_tag;
struct doc_tag;
struct functor_tag;

/// Declares a keyword in one expression, each step offering only the next:
///
///     server.make_keyword()("Add").withDoc("Adds two numbers", {"a", "b"}).define([](int a, int b) { return a + b; });
template <typename Tag>
class keyword_builder;

template <>
class [[nodiscard]] keyword_builder<functor_tag> {
public:
    keyword_builder(definer define, std::string name, keyword documented)
        : define_(std::move(define)), name_(std::move(name)), keyword_(std::move(documented)) {}

    /// The callable takes strings, doubles, bools and ints, and answers one of those, a float or nothing.
    template <typename Callable>
    void define(Callable callable) {
        defineTyped(std::function(std::move(callable)));
    }

private:
    template <typename Signature>
    void defineTyped(std::function<Signature> callable) {
        keyword_.argumentTypes = bind_parameters<Signature>::typeNames();
        keyword_.functor = bind_parameters<Signature>::impl(std::move(callable));
        if (define_) define_(name_, keyword_);
    }

    definer define_;
    std::string name_;
    keyword keyword_;
};

template <>
class [[nodiscard]] keyword_builder<doc_tag> {
public:
    keyword_builder(definer define, std::string name) : define_(std::move(define)), name_(std::move(name)) {}

    keyword_builder<functor_tag> withDoc(std::string documentation, std::vector<std::string> argumentNames = {}) const {
        return {define_, name_, {std::move(documentation), {}, std::move(argumentNames), {}}};
    }

private:
    definer define_;
    std::string name_;
};

template <>
class [[nodiscard]] keyword_builder<name_tag> {
public:
    explicit keyword_builder(definer define) : define_(std::move(define)) {
        if (!define_) throw std::runtime_error("Functor given to keyword_builder is empty!");
    }

    keyword_builder<doc_tag> operator()(std::string name) const {
        if (name.empty()) throw std::runtime_error("Can not create keyword with empty name");
        return {define_, std::move(name)};
    }

private:
    definer define_;
};

} // namespace qv::robot::detail
