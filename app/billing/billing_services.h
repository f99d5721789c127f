#pragma once
// What the invoice-run screen starts in the parts of invoicing that come
// after it: the commit of the ticked candidates, the invoice list and the
// reprint of the last invoice document. Each installs its entry here when
// it is built into the program; until then the screen says plainly that
// the command is not there yet.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace orvane {

// The commit of the ticked candidates (its questions, messages and prints
// are its own). `screen` is the invoice-run screen it places them on.
using Seikyu_Commit_Entry = std::function<void(QWidget& screen)>;
void Set_Seikyu_Commit(Seikyu_Commit_Entry entry);
void Seikyu_Commit_Start(QWidget& screen, QWidget* button);

// Shows the invoice list (after the invoice-run screen has gone).
void Set_Seikyu_List_Show(std::function<void()> entry);
void Seikyu_List_Show();

// Shows the reprint of the last invoice document, not modal.
void Set_Seikyu_Reprint_Show(std::function<void()> entry);
void Seikyu_Reprint_Show(QWidget* button);

// The notice of a command that is not there yet: "「確定」の処理は、まだ
// 用意されていません。".
std::string Seikyu_Pending_Text(std::string_view command);

}  // namespace orvane
