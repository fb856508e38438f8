/*
 * Shows the library's message box requests as Qt boxes. `showMessageBox` sends the work to the UI
 * thread, where `runBox` translates buttons and icons by their position in two tables, runs the
 * box and translates the choice back.
 */
#include "qt/MessageBox.h"

#include "platform/desktop/thread/UiThread.h"
#include "qt/ApplicationHolder.h"

#include <QMessageBox>

#include <array>

namespace qv::qt {

namespace {

using QV::GP::MessageBoxButton;

// In the order of the library's enumerations.
constexpr std::array qtButtons{QMessageBox::Ok,    QMessageBox::Cancel, QMessageBox::Yes,   QMessageBox::No,
                               QMessageBox::Abort, QMessageBox::Retry,  QMessageBox::Ignore};
constexpr std::array qtIcons{QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Warning, QMessageBox::Question,
                             QMessageBox::Information};

QMessageBox::StandardButton toQt(MessageBoxButton button) {
    // `at` throws for a button beyond the table instead of reading past its end.
    return qtButtons.at(static_cast<std::size_t>(button));
}

std::optional<MessageBoxButton> runBox(const QV::GP::MessageBoxRequest& request) {
    // The empty result tells the caller that no box was shown, unlike any button.
    if (!canShowWindows()) return {};

    QMessageBox box(qtIcons.at(static_cast<std::size_t>(request.icon)), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text));
    // Otherwise Qt guesses the format, and text that looks like markup would be rendered as such.
    box.setTextFormat(Qt::PlainText);
    for (const MessageBoxButton button : request.buttons)
        box.addButton(toQt(button));
    box.setDefaultButton(toQt(request.defaultButton));

    const int chosen = box.exec();
    for (const MessageBoxButton button : request.buttons) {
        if (toQt(button) == chosen) return button;
    }
    // Reached when `exec` returns a code that matches none of the requested buttons.
    return request.defaultButton;
}

} // namespace

std::optional<MessageBoxButton> showMessageBox(const QV::GP::MessageBoxRequest& request) {
    return QV::PLATFORM::callOnUiThread([&] { return runBox(request); });
}

} // namespace qv::qt
