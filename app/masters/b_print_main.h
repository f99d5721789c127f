#pragma once
// The promotion forms screen (menu entry 10, "販促帳票"): from the sales
// slips of the live and the archive file it collects, per orderer, the sum
// and number of slips within a delivery-date range, for one purpose and
// above a minimum slip total, optionally keeps only the best customers by
// amount or by number of slips, lists them with a print mark per row, prints
// their address labels on A4 label sheets (12 a sheet) into "Hansoku.cid",
// previews that for PRINTER4, and exports the list.

#include <QComboBox>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/values/value.h"
#include "platform/forms/screen.h"

class QRadioButton;

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;

class B_Print_Main : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Print_Main();

    // Checks the two dates (each all blank, or a real date) and that the
    // start is not after the end; stores them. A failure is shown above B1
    // and focuses the faulty date's first field.
    bool Label_Period_Check();
    // The purpose code of the chosen purpose; 0 for "全て" or an unknown name.
    std::int64_t Yoto_Code_Get() const;

    void B1_Click();
    void B2_Click();
    void B3_Click();
    void B5_Click();
    void In_Chk_Click();

    // The ranking option that is on (0 when none is).
    int Option_Chosen() const;

    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }
    bool Chk_State() const { return chk_state_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_conditions();
    void build_options();
    void build_grid();
    void build_buttons();
    void connect_events();
    void show_list();
    void mark_clicked(int col, int row, bool checked);
    std::optional<Date> period_date(std::array<In_Numeric*, 3>& fields, bool& ok);

    QComboBox* In_Chohyo = nullptr;
    std::array<In_Numeric*, 3> In_DateF{};
    std::array<In_Numeric*, 3> In_DateT{};
    QComboBox* In_Yoto = nullptr;
    In_Numeric* In_Kin = nullptr;
    std::array<QRadioButton*, 7> Option1{};
    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;
    platform::forms::PictureButton* In_Chk = nullptr;
    std::array<platform::forms::PictureButton*, 5> B_{};

    std::vector<std::pair<std::int64_t, std::string>> yoto_;
    std::optional<Date> date_from_;
    std::optional<Date> date_to_;
    bool chk_state_ = false;
};

// Opens the screen as a child of the frame (the menu's opener).
void B_Print_Main_Show();

}  // namespace orvane
