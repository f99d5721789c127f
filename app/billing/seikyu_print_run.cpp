/*
 * Drives the invoice forms through a page writer supplied by each form. The run print walks the
 * run's invoices, rehearses each one first, and skips and records an invoice whose failure
 * Seikyu_Left_Out_For recognizes; any other failure ends the run. The reissue prints the one
 * stored invoice numbered Seikyu_View_Sno. Both go through guarded, which turns a page that failed
 * or any std::exception into a result with an outcome, a code and a text. Seikyu_Refused_Tell and
 * Seikyu_Print_Failure_Tell then show those results next to the button that started the print.
 */
#include "app/billing/seikyu_print_run.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "app/billing/seikyu_left_out.h"
#include "app/core/messages/dialogs.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "platform/log/log.h"

namespace orvane {

// The number of the invoice the reissue prints, 0 until it is set.
std::int64_t Seikyu_View_Sno = 0;

namespace {

// Runs `print`, turning what stops it into the result.
Seikyu_Print_Result guarded(const char* form_file, const std::function<Seikyu_Print_Result()>& print) {
    // A normal return overwrites this with what `print` returned; the handlers below fill it
    // instead when `print` throws.
    Seikyu_Print_Result result;
    try {
        result = print();
    } catch (const Seikyu_Page_Failed& failed) {
        // The page failure keeps its own outcome and code with the error text for that code. Its
        // handler is placed before the general one, so it is not caught there if it derives from
        // std::exception.
        result = {Seikyu_Print_Result::Page_Failed, failed.result, Report_Error_Text(failed.result), {}, {}};
        platform::log::write(
            "billing", std::string(form_file) + ": a page was not output (" + std::to_string(failed.result) + ")");
    } catch (const std::exception& e) {
        platform::log::write("billing", std::string(form_file) + ": the invoice print stopped");
        // Any other exception gives Failed with code 0 and a text built from the exception.
        result = {Seikyu_Print_Result::Failed, 0, Report_Failure_Text(e, "billing"), {}, {}};
    }
    return result;
}

}  // namespace

Seikyu_Print_Result Seikyu_Run_Print(const char* form_file, const Seikyu_Invoice_Pages& pages) {
    // Kept also when a later failure stops the run.
    std::vector<std::string> refused, remedies;
    Seikyu_Print_Result result = guarded(form_file, [&] {
        // The form is opened also when there is nothing to print.
        Seikyu_Form form(form_file);
        for (const Seikyu_Invoice& invoice : Seikyu_Run_Invoices()) {
            const std::vector<Seikyu_Slip> slips = Seikyu_Run_Slips(invoice.tscd);
            // A closing day's invoices are not lost for one record: an
            // invoice that fails on its own is found before any page of it
            // is output, named, and left out whole (seikyu_left_out.h).
            try {
                // Each invoice's writer runs twice: once under rehearse to find a failure before
                // any page is output, then for real below.
                form.rehearse([&] { pages(form, invoice, slips); });
            } catch (const std::exception& failure) {
                const std::optional<Seikyu_Left_Out> left_out = Seikyu_Left_Out_For(invoice, failure);
                // A failure with no left-out reason is rethrown and ends the run in guarded.
                // Invoices already printed stay printed.
                if (!left_out) throw;
                refused.push_back(left_out->told);
                // Refused keeps one entry per invoice, but a remedy is added only once. Three
                // invoices with the same remedy show three names and one remedy.
                if (std::find(remedies.begin(), remedies.end(), left_out->remedy) == remedies.end())
                    remedies.emplace_back(left_out->remedy);
                platform::log::write("billing", std::string(form_file) + ": " + left_out->logged);
                // Skips the real pass, so nothing of this invoice is output.
                continue;
            }
            pages(form, invoice, slips);
        }
        return Seikyu_Print_Result{};
    });
    result.refused = std::move(refused);
    result.remedies = std::move(remedies);
    return result;
}

Seikyu_Print_Result Seikyu_Reissue_Print(const char* form_file, const Seikyu_Invoice_Pages& pages) {
    return guarded(form_file, [&] {
        const std::optional<Seikyu_Invoice> invoice = Seikyu_Stored_Invoice(Seikyu_View_Sno);
        // Gone since the view showed it: the caller tells the clerk.
        if (!invoice) return Seikyu_Print_Result{Seikyu_Print_Result::Not_Found, 0, {}, {}, {}};
        const std::vector<Seikyu_Slip> slips = Seikyu_Billed_Slips(Seikyu_View_Sno);
        Seikyu_Form form(form_file);
        pages(form, *invoice, slips);
        return Seikyu_Print_Result{};
    });
}

// Shows nothing when no invoice was left out. Otherwise it names at most five invoices and counts
// the rest. With eight refused, the message lists five names and then ほか3件, followed by every
// distinct remedy.
void Seikyu_Refused_Tell(const Seikyu_Print_Result& result, QWidget* button) {
    if (result.refused.empty()) return;
    constexpr std::size_t kMostNamed = 5;
    std::string message = "次の得意先の請求書は印刷できません。ほかの請求書は印刷します。";
    for (std::size_t i = 0; i < result.refused.size() && i < kMostNamed; ++i) message += "\r\n" + result.refused[i];
    if (result.refused.size() > kMostNamed)
        message += "\r\nほか" + std::to_string(result.refused.size() - kMostNamed) + "件";
    for (const std::string& remedy : result.remedies) message += "\r\n" + remedy;
    Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
}

// Printed and Not_Found return true with no dialog. Any other outcome shows the result's text and
// aborts the printer. A page failure then returns true with the document kept, and anything else
// also aborts the document and returns false.
bool Seikyu_Print_Failure_Tell(const Seikyu_Print_Result& result, QWidget* button) {
    if (result.outcome == Seikyu_Print_Result::Printed || result.outcome == Seikyu_Print_Result::Not_Found) return true;
    std::string message = result.text;
    Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
    Draw_Call_Quietly("AbortPrinter");
    if (result.outcome == Seikyu_Print_Result::Page_Failed) return true;
    Draw_Call_Quietly("AbortDocument");
    return false;
}

}  // namespace orvane
