#pragma once
// The two roads of the layout routines, shared by the three forms: the run
// print opens its form first and prints every invoice of the run, each with
// its slips; the reissue looks the stored invoice up first and opens the
// form only when it is found. Either way the form is closed at the end and
// a failure comes back as the result, the document left to the caller.

#include <functional>
#include <vector>

#include "app/billing/seikyu_form.h"
#include "app/billing/seikyu_print.h"
#include "app/billing/seikyu_print_sources.h"

namespace orvane {

// Writes all pages of one invoice.
using Seikyu_Invoice_Pages =
    std::function<void(Seikyu_Form& form, const Seikyu_Invoice& invoice, const std::vector<Seikyu_Slip>& slips)>;

Seikyu_Print_Result Seikyu_Run_Print(const char* form_file, const Seikyu_Invoice_Pages& pages);
Seikyu_Print_Result Seikyu_Reissue_Print(const char* form_file, const Seikyu_Invoice_Pages& pages);

}  // namespace orvane
