/*
 * Drives the page breaks of a Seikyu_Form: begin, then one row call per row, then end, in that
 * order for each invoice.
 */
#include "app/billing/seikyu_pages.h"

namespace orvane {

Seikyu_Pages::Seikyu_Pages(Seikyu_Form& form, int rows_per_page, std::function<void(int page)> head)
    : form_(form), rows_per_page_(rows_per_page), head_(std::move(head)) {}

void Seikyu_Pages::begin() {
    page_ = 0;
    page_waiting_ = false;
    new_page();
}

void Seikyu_Pages::new_page() {
    form_.clear_all_fields();
    ++page_;
    row_ = 0;
    head_(page_);
}

void Seikyu_Pages::row(const std::function<void(int row)>& fill) {
    fill(row_);
    ++row_;
    page_waiting_ = false;
    if (row_ >= rows_per_page_) {
        form_.print_out();
        // Marks the fresh page as holding only a head, so end prints no empty page when the rows
        // filled the last page exactly: 28 rows on 28-row pages print one page.
        page_waiting_ = true;
        new_page();
    }
}

void Seikyu_Pages::end() {
    if (!page_waiting_) form_.print_out();
}

}  // namespace orvane
