/*
 * Builds a complete, corrected request from the caller's arguments and offers it to the installed
 * handler. Both texts are sanitized and button and icon are checked first, so a handler need not
 * repeat this.
 */
#include "gp/runtime/MessageBox.h"

#include "gp/runtime/Module.h"
#include "gp/text/Utf.h"
#include "platform/os/Process.h"

#include <algorithm>
#include <atomic>

namespace QV::GP {
namespace {

std::atomic<MessageBoxHandler> installedHandler = nullptr;

std::vector<MessageBoxButton> buttonsOf(MessageBoxKind kind) {
    using enum MessageBoxButton;
    switch (kind) {
    case MessageBoxKind::OkCancel: return {Ok, Cancel};
    case MessageBoxKind::YesNo: return {Yes, No};
    case MessageBoxKind::YesNoCancel: return {Yes, No, Cancel};
    case MessageBoxKind::RetryCancel: return {Retry, Cancel};
    case MessageBoxKind::AbortRetryIgnore: return {Abort, Retry, Ignore};
    // A value outside the enumeration also ends here, so the list is never empty and `front` below
    // is valid.
    default: return {Ok};
    }
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    installedHandler = handler;
}

MessageBoxButton showMessageBox(std::string_view text, MessageBoxKind kind, MessageBoxButton defaultButton,
                                MessageBoxIcon icon, std::optional<std::string_view> caption) {
    const auto buttons = buttonsOf(kind);
    // A caller who leaves the default at Ok for a YesNo box gets Yes, the first button.
    if (std::ranges::find(buttons, defaultButton) == buttons.end()) defaultButton = buttons.front();
    if (icon < MessageBoxIcon::None || icon > MessageBoxIcon::Information) icon = MessageBoxIcon::None;
    const MessageBoxRequest request{utf8Sanitize(caption ? *caption : applicationName()), utf8Sanitize(text), buttons,
                                    defaultButton, icon};

    // Loaded once, so a handler removed by another thread after the test cannot turn the call into
    // one through null.
    if (const MessageBoxHandler handler = installedHandler) {
        if (const auto answer = handler(request)) return *answer;
    }
    PLATFORM::writeDebugOutput(request.caption + ": " + request.text + '\n');
    return defaultButton;
}

} // namespace QV::GP
