#pragma once
// The page rule every invoice form follows: an invoice starts a page with
// its head; rows (list rows or slip lines) fill the page up to its size;
// the page is output as soon as it is full and the next one is started at
// once with the head again; after the last row the page in hand is output
// unless it holds only a head made after a full page. So an invoice of n
// rows prints n / size pages rounded up, and at least one.

#include <functional>

#include "app/billing/seikyu_form.h"

namespace orvane {

class Seikyu_Pages {
public:
    // `head(page)` writes the head of page `page` (from 1) after the form's
    // fields were cleared.
    Seikyu_Pages(Seikyu_Form& form, int rows_per_page, std::function<void(int page)> head);

    // The first page of an invoice.
    void begin();
    // One row: `fill(row)` writes it at `row` (from 0) of the page in hand.
    void row(const std::function<void(int row)>& fill);
    // The last page of the invoice.
    void end();

private:
    void new_page();

    Seikyu_Form& form_;
    int rows_per_page_;
    std::function<void(int)> head_;
    int page_ = 0;
    int row_ = 0;
    bool page_waiting_ = false;
};

}  // namespace orvane
