#pragma once
// The code-master maintenance screen F_Ment: six option buttons choose the
// master (kinds of goods, purposes, units, closing days, products, payment
// methods); its rows stand in a pick grid sorted by code, with an entry row
// under it. Picking a row, or typing a known code and leaving the code
// field (kinds, purposes, units, products), loads it; B1 registers the
// entry row (a new code or over the row of that code), B2 deletes the row
// of its code, asking first when slips, products or payments still use
// the code. Rows of the relay network's code set (JFLG) are not loaded for
// editing. The closing days are ticked in place in their grid.
//
// A database failure is reported beside the buttons (and in the log); the
// screen stays open and shows what the files hold.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/screens/changed_flags.h"
#include "app/settings/code_masters.h"
#include "platform/forms/screen.h"

class QFrame;
class QRadioButton;

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Drop_Down_Filter;
class In_Numeric;
class InText;

class F_Ment : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit F_Ment(QWidget* owner = nullptr);
    ~F_Ment() override;

    // The pick grids show at least this many rows, blank ones below the records.
    static constexpr int Min_Grid_Rows = 28;

protected:
    void Form_Load() override;

private:
    void build_choices();
    void build_code_frame();
    void build_closing_days();
    void build_products();
    void build_payment_methods();
    void build_bar();
    void connect_events();

    void Option1_Click(int index);
    void In_Cd1_LostFocus();
    void In_Name1_LostFocus();
    void In_Cd2_LostFocus();
    void In_Cd4_LostFocus();
    void vaSpread1_Pick(int row);
    void vaSpread2_Tick(int row, bool on);
    void vaSpread3_Pick(int row);
    void vaSpread4_Pick(int row);
    void B1_Click();
    void B2_Click();

    void register_code(Code_Master master, In_Numeric* code_field, InText* name_field);
    void register_product();
    // Fills the product fields from its row; nothing when it has none.
    bool load_product(std::int64_t code);
    // Runs a data control's query again; pick grids keep their minimum rows.
    void show_rows(platform::forms::GridDataControl* data, platform::forms::Grid* grid, bool min_rows = true);
    void tell_relay_code();
    // Runs a database step; a failure is logged and told beside `anchor`.
    template <class Step>
    bool db_step(const char* what, const char* message, QWidget* anchor, int placement, Step&& step);

    // The row of each entry row's code as the screen read it when it
    // loaded the entry (a pick or a lookup; no row for a new code): what
    // the register and the delete hold the write to. Entry 0 is the
    // kinds', purposes' and units' row, 1 the products', 2 the payment
    // methods'.
    struct Entry_Shown {
        Code_Master master = Code_Master::Hinshu;
        std::int64_t code = 0;
        Shown_Rows row;
    };
    Entry_Shown entry_shown_[3];
    static int entry_of(Code_Master master);
    // Reads the row of `code` as the entry now shows it; the name stored,
    // nothing when the code has no row (or the read failed, which is told).
    std::optional<std::string> show_entry(Code_Master master, std::int64_t code);
    // The row the entry showed, when it showed this master's `code`.
    const Shown_Rows* entry_held(Code_Master master, std::int64_t code) const;

    Code_Master master_ = Code_Master::Hinshu;
    // False from the start of the destructor: the fields' focus handlers
    // outlive the screen's own members while the fields are deleted.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Changed_Flags changed_;

    QFrame* Frame1 = nullptr;  // the choice frame
    QRadioButton* Option1[6] = {};
    QWidget* F_Hinshu = nullptr;
    platform::forms::Grid* vaSpread1 = nullptr;
    In_Numeric* In_Cd1 = nullptr;
    InText* In_Name1 = nullptr;
    platform::forms::Grid* vaSpread2 = nullptr;
    QWidget* F_Shohin = nullptr;
    platform::forms::Grid* vaSpread3 = nullptr;
    In_Numeric* In_Cd2 = nullptr;
    InText* In_Name2 = nullptr;
    Drop_Down_Filter* In_Tani2 = nullptr;
    In_Numeric* In_Tanka2 = nullptr;
    Drop_Down_Filter* In_Kzkbn2 = nullptr;
    QWidget* F_NYHOHO = nullptr;
    platform::forms::Grid* vaSpread4 = nullptr;
    In_Numeric* In_Cd4 = nullptr;
    InText* In_Name4 = nullptr;
    platform::forms::GridDataControl* Data[5] = {};  // Data1 to Data4
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
};

// Shows F_Ment modally over `owner` (the settings screen).
void F_Ment_Show(QWidget* owner);

}  // namespace orvane
