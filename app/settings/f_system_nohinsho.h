#pragma once
// The print switches of the pre-printed three-part slip (F_System_Nohinsho):
// three mock-ups of the copies (invoice, delivery note, goods receipt) with
// a "印刷" box beside each block the slip printing may fill: destination
// (TD_PRINT), orderer (CN_PRINT), shop name and address (TM_PRINT), account
// lines (KZ_PRINT) and, on the first two copies, the amounts (KN_PRINT).
// The boxes show the stored row un-inverted (a tick prints). B1 saves and
// closes, B3 saves and test-prints, EXIT and the close box leave without
// saving.

#include <array>
#include <vector>

#include "app/core/data/shown_rows.h"
#include "platform/forms/screen.h"

class QPushButton;

namespace orvane {

class Switch_Box;

class F_System_Nohinsho : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit F_System_Nohinsho(QWidget* owner = nullptr);

protected:
    void Form_Load() override;

private:
    void build_information();
    void build_copy(int copy, const char* title, int top);
    void build_bar();

    void F_System_Nohinsho_Load();
    // False when the row could not be written (the user has been told).
    bool F_System_Nohinsho_Save(QWidget* anchor);
    void Switch_Click(Switch_Box* box);
    void B1_Click();
    void B3_Click();

    std::array<Switch_Box*, 3> TD_PRINT{}, CN_PRINT{}, TM_PRINT{}, KZ_PRINT{};
    std::array<Switch_Box*, 2> KN_PRINT{};
    std::vector<Switch_Box*> switches_;  // in the order of the row's columns
    // The row as the screen read it (as its own register left it since):
    // what the register holds the write to.
    Shown_Rows shown_row_;
    QPushButton* B1 = nullptr;
    QPushButton* B3 = nullptr;
    QPushButton* EXIT = nullptr;
};

// Shows the screen modally over `owner` (the settings screen's N1).
void F_System_Nohinsho_Show(QWidget* owner);

}  // namespace orvane
