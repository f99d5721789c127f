/*
 * Each dialog is queued through platform::db::run_after_transactions instead of being shown at
 * once; the lambdas take ownership of the moved strings, so the caller's copies may go out of
 * scope.
 */
#include "app/core/messages/messages_after_transaction.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "app/core/messages/dialogs.h"
#include "platform/db/after_transactions.h"

namespace orvane {

namespace pf = platform::forms;

void Message_Box_After_Transaction(std::string text, std::string title, pf::MsgIcon icon) {
    platform::db::run_after_transactions([text = std::move(text), title = std::move(title), icon] {
        pf::message_box(text, pf::MsgButtons::Ok, title, icon);
    });
}

void Err_Dialog_After_Transaction(std::string message, QWidget* target, std::int32_t flags) {
    // QPointer becomes null if the widget is destroyed before the callback runs, so the balloon is
    // then shown without a target.
    platform::db::run_after_transactions([message = std::move(message), target = QPointer<QWidget>(target), flags] {
        std::string text = message;
        Err_Dialog_Show(text, target.data(), flags);
    });
}

}  // namespace orvane
