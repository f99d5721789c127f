/*
 * Builds a context menu of edit actions for a text box. Each action is wired to a callback the box
 * supplies and enabled from the flags it passes.
 */
#include "platform/forms/edit_menu.h"

#include <QMenu>

namespace platform::forms {
namespace {

void add(QMenu* menu, const char* caption, const char* name, bool enabled, const std::function<void()>& op) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    // An entry without a callback stays disabled whatever its flag says. The menu is the
    // connection context, so the connection ends when the menu is deleted.
    action->setEnabled(enabled && static_cast<bool>(op));
    if (op) QObject::connect(action, &QAction::triggered, menu, op);
}

}  // namespace

QMenu* make_edit_menu(QWidget* parent, const EditOperations& ops) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Read-only disables undo, cut, paste and delete; copy and select-all stay available.
    const bool editable = !ops.read_only;
    add(menu, "元に戻す(&U)", "edit-undo", editable && ops.can_undo, ops.undo);
    menu->addSeparator();
    add(menu, "切り取り(&T)", "edit-cut", editable && ops.has_selection, ops.cut);
    add(menu, "コピー(&C)", "edit-copy", ops.has_selection, ops.copy);
    add(menu, "貼り付け(&P)", "edit-paste", editable && ops.can_paste, ops.paste);
    add(menu, "削除(&D)", "edit-delete", editable && ops.has_selection, ops.remove);
    menu->addSeparator();
    add(menu, "すべて選択(&A)", "select-all", true, ops.select_all);
    return menu;
}

}  // namespace platform::forms
