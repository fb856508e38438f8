#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

enum class MessageBoxKind : std::int32_t { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageBoxButton : std::int32_t { Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class MessageBoxIcon : std::int32_t { None, Error, Warning, Question, Information };

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    std::vector<MessageBoxButton> buttons; ///< In reading order.
    MessageBoxButton defaultButton;        ///< One of `buttons`.
    MessageBoxIcon icon;
};

/// Shows a modal box and answers the button chosen (`Cancel` for Escape where there is one), or nothing when it cannot
/// show a box. It is called on the thread that asks for the box.
using MessageBoxHandler = std::optional<MessageBoxButton> (*)(const MessageBoxRequest&);

/// This library draws nothing itself: the layer that owns the display installs a handler. Null removes it.
void setMessageBoxHandler(MessageBoxHandler handler);

/// Waits for the user's answer. Where no box can be shown, the text goes to the debug output and the answer is the
/// default button. Without a caption the box has the application's name.
MessageBoxButton showMessageBox(std::string_view text, MessageBoxKind kind = MessageBoxKind::Ok,
                                MessageBoxButton defaultButton = MessageBoxButton::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None,
                                std::optional<std::string_view> caption = std::nullopt);

} // namespace QV::GP
