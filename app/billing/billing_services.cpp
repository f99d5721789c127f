/*
 * Holds one replaceable entry for each of three invoicing commands, each empty until its setter
 * fills it. Each start function calls its entry when one is set, and otherwise falls back: the
 * commit and the reprint show a notice above the button, and the list shows a pending screen.
 */
#include "app/billing/billing_services.h"

#include "app/core/messages/dialogs.h"
#include "app/core/screens/pending_screen.h"

namespace orvane {

namespace {

// Function-local statics exist before any setter runs, whatever order static initialisation takes.
Seikyu_Commit_Entry& commit_entry() {
    static Seikyu_Commit_Entry entry;
    return entry;
}
std::function<void()>& list_entry() {
    static std::function<void()> entry;
    return entry;
}
std::function<void()>& reprint_entry() {
    static std::function<void()> entry;
    return entry;
}

// Shows the same text Seikyu_Pending_Text returns, so the two never differ.
void tell_pending(std::string_view command, QWidget* button) {
    Msg_Dialog_Show("確認", Seikyu_Pending_Text(command), button, Place_Above_Left_Aligned, "ＯＫ");
}

}  // namespace

std::string Seikyu_Pending_Text(std::string_view command) {
    return "「" + std::string(command) + "」の処理は、まだ用意されていません。";
}

void Set_Seikyu_Commit(Seikyu_Commit_Entry entry) { commit_entry() = std::move(entry); }

void Seikyu_Commit_Start(QWidget& screen, QWidget* button) {
    if (commit_entry())
        commit_entry()(screen);
    else
        tell_pending("確定", button);
}

void Set_Seikyu_List_Show(std::function<void()> entry) { list_entry() = std::move(entry); }

void Seikyu_List_Show() {
    if (list_entry())
        list_entry()();
    else
        Pending_Screen_Show("B_Seikyu_List", "請求一覧");
}

void Set_Seikyu_Reprint_Show(std::function<void()> entry) { reprint_entry() = std::move(entry); }

void Seikyu_Reprint_Show(QWidget* button) {
    if (reprint_entry())
        reprint_entry()();
    else
        tell_pending("再印刷", button);
}

}  // namespace orvane
