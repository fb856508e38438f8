#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace qv::quick::support {

/// Hands a C++ function to QML.
class QCallback : public QObject {
    Q_OBJECT

public:
    explicit QCallback(std::function<void()> function = {}, QObject* parent = nullptr)
        : QObject(parent), function_(std::move(function)) {}

    /// Throws `std::bad_function_call` when there is no function.
    Q_INVOKABLE void call() const { function_(); }

private:
    std::function<void()> function_;
};

} // namespace qv::quick::support
