#pragma once
// The reprint of the last invoice document (請求書再印刷): Seikyu.cid of
// Report_Data_Folder in the report viewer, paged with the screen's own page
// field and arrows, printed again on the invoice printer from the page in
// the field to the last one, the document's path as the spooler's job name.
// While the screen is open its viewer holds the document, so an invoice
// print started meanwhile cannot replace it.

#include <cstdint>

#include "app/core/records/print_records.h"
#include "platform/forms/screen.h"

class QLabel;
class QPushButton;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class In_Numeric;

class B_Seikyu_Reprint : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Seikyu_Reprint();
    ~B_Seikyu_Reprint() override;

    const Object_Ref& FvView() const { return viewer_; }
    In_Numeric* In_Page() const { return In_Page_; }
    std::int32_t Max_Page() const { return max_page_; }

    void B_BEF_Click();
    void B_AFT_Click();
    // Prints from the page in the field to the last; a print that fails is
    // told beside B2.
    void B2_Click();

    static constexpr const char* Caption = " 請求書再印刷";

protected:
    // Opens the document (raising when it cannot) and fills the labels.
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void make_viewer();
    void In_Page_LostFocus();
    void show_page(std::int32_t page);

    Object_Ref viewer_;
    In_Numeric* In_Page_ = nullptr;
    QPushButton* B_BEF = nullptr;
    QPushButton* B_AFT = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
    QLabel* L_MaxPage = nullptr;
    QLabel* Print_Cap = nullptr;
    std::int32_t max_page_ = 0;
    bool page_changed_ = false;
};

// The document the screen shows, in Report_Data_Folder.
inline constexpr const char* Seikyu_Document = "Seikyu.cid";

// What the user is told of a document the viewer cannot open.
inline constexpr const char* Seikyu_Document_Unreadable_Text = "フォリブラドキュメントが開けません";

// Opens the screen, not modal; a document that cannot be opened is told
// beside `button` and the screen is not shown.
void B_Seikyu_Reprint_Show(QWidget* button);

}  // namespace orvane
