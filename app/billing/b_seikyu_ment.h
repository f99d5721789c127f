#pragma once
// The invoice view (請求書詳細): one committed invoice as a facsimile of the
// paper invoice — address block, number and closing date, the shop's
// letterhead, the six amount boxes and the billed slips as lines (with
// their goods lines unless the standard form is chosen) — over the frame's
// client area. B1 prints it again on the chosen invoice form; B2, offered
// only from the invoice list, cancels the invoice closing. Both act on the
// invoice as stored when they are pressed: one cancelled since, or no
// longer the customer's latest, is told and not acted on.

#include <array>
#include <string>

#include "app/core/messages/changed_since.h"
#include "platform/forms/screen.h"

class QLabel;

namespace platform::forms {
class Grid;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

struct Seikyu_View_Invoice;

// The cancel of an invoice that another terminal cancelled, or superseded
// by the next invoice, since the view showed it.
inline const std::string Seikyu_Cancel_Gone_Text =
    Gone_Since_Message("この請求書", "取り消し", "取り消されたか、次の請求締めが行われた");

class B_Seikyu_Ment : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Seikyu_Ment();

    // The grid in use: 0 the standard form's slip lines, 1 the lines with
    // goods rows.
    platform::forms::Grid* vaSpread1(int index) const { return vaSpread1_.at(static_cast<std::size_t>(index)); }
    QLabel* field(const char* name) const;

    void B1_Click();
    void B2_Click();

    static constexpr const char* Frame_Caption = " 請求書詳細";
    static constexpr int Min_Rows = 16;

protected:
    // Fills the view; an invoice in neither file unloads it.
    void Form_Load() override;
    void Form_Activate() override;

private:
    void build_paper();
    void build_amounts();
    void build_grids();
    void build_bar();
    void fill_header(const Seikyu_View_Invoice& invoice);
    void fill_amounts(const Seikyu_View_Invoice& invoice);
    int fill_standard(const Seikyu_View_Invoice& invoice);
    int fill_detailed(const Seikyu_View_Invoice& invoice);

    QLabel* label(const char* name, const std::string& text, int left, int top, int width, int height, double points);

    std::array<platform::forms::Grid*, 2> vaSpread1_{};
    int grid_ = 1;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
};

}  // namespace orvane
