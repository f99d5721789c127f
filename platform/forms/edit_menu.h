#pragma once
// The edit menu of a text box as the Japanese system shows it (元に戻す,
// 切り取り, コピー, 貼り付け, 削除, すべて選択). Each entry calls what the box
// gives it, so a box can route the paste through its own filter.

#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace platform::forms {

struct EditOperations {
    std::function<void()> undo, cut, copy, paste, remove, select_all;
    bool can_undo = false, has_selection = false, can_paste = false, read_only = false;
};

// A new menu (deleted when closed); its actions are named "edit-undo",
// "edit-cut", "edit-copy", "edit-paste", "edit-delete" and "select-all".
QMenu* make_edit_menu(QWidget* parent, const EditOperations& ops);

}  // namespace platform::forms
