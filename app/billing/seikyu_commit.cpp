#include "app/billing/seikyu_commit.h"

#include <exception>
#include <string>
#include <vector>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_invoice_print.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

void tell(std::string text, QWidget* button) { Err_Dialog_Show(text, button, Place_Above_Left_Aligned); }

// Once the uncommitted candidates are held back, a row still ticked for
// closing is a committed one: only such rows make pages, so without one
// ticked for printing too there is no document to write.
bool any_to_print() {
    return Temp_Db().scalar("SELECT 1 FROM W_SEIKYU WHERE SIMEFLG <> 0 AND PRINTFLG <> 0 LIMIT 1").has_value();
}

}  // namespace

void Seikyu_Commit_Run(QWidget* button) {
    try {
        if (!Seikyu_Any_Close_Ticked()) return;
    } catch (const std::exception& e) {
        platform::log::write("billing", std::string("the invoice candidates could not be read: ") + e.what());
        tell("請求候補を読めませんでした。", button);
        return;
    }
    if (!Msg_Dialog_Yes("確認", "請求締めを行います。", button, Yes_Is::Safe)) return;

    Seikyu_Commit_Outcome outcome;
    Hourglass(-1);
    try {
        outcome = Seikyu_Commit_Candidates();
    } catch (const std::exception& e) {
        // The files could not be opened together: nothing was committed.
        Hourglass(0);
        platform::log::write("billing", std::string("the invoice commit could not start: ") + e.what());
        tell("請求締めができませんでした。請求候補は締める前のままです。", button);
        return;
    }
    Hourglass(0);
    std::string told = outcome.failures.empty() ? std::string() : Seikyu_Commit_Failure_Text(outcome.failures);
    told += Seikyu_Left_Open_Text(outcome.left_open);
    if (!told.empty()) tell(told, button);

    try {
        const std::vector<std::int64_t> held = Seikyu_Hold_Uncommitted();
        if (any_to_print()) Seikyu_Run_Document(button);
        Seikyu_Commit_Cleanup(held);
    } catch (const std::exception& e) {
        // The invoices stand committed; only the work table is behind.
        platform::log::write("billing", std::string("the invoice run's work table was not tidied: ") + e.what());
    }
}

}  // namespace orvane
