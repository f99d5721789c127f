#pragma once
// CSearchProgressDialog: shown while a search walks the pages: the
// document (its title, then the path of its file), the page being searched
// of the page count, and Cancel. Modeless over the control's window; the
// search lets the window's events run between pages, so Cancel is heard.

#include <QDialog>
#include <string>

#include "controls/view/find_engine.h"

class QLabel;

namespace fv {

class CSearchProgressDialog : public QDialog, public CSearchProgress {
    Q_OBJECT
public:
    enum Item : int { kDocumentItem = 5000, kPageItem = 5001 };

    explicit CSearchProgressDialog(QWidget* parent);

    // The document's title and page count; shows the dialog.
    void Start(const std::string& title, std::int32_t page_count);
    // Item 5000 the title, item 5001 "page/count".
    void UpdateProgress();
    // Lets pending events run until the search was cancelled or none is
    // left; true when the application is quitting.
    bool PumpMessages();
    bool IsCancelled() const { return cancelled_; }

    // ---- CSearchProgress
    void Begin(const std::string& document_path, std::int32_t page_count) override;
    void ShowPage(std::int32_t page) override;
    bool Cancelled() override;

private:
    QLabel* document_;
    QLabel* page_;
    std::string title_;
    std::int32_t current_ = 0;
    std::int32_t count_ = 0;
    bool cancelled_ = false;
};

}  // namespace fv
