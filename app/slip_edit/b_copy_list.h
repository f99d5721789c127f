#pragma once
// B_Copy_List (" ｺﾋﾟｰ一覧"): the modal picker from which the slip entry's
// copy button takes a stored slip to copy into a new entry. It lists the
// slips of the live file, the archive or both, newest first, narrowed like
// the slip list (without the collection method), and fills its name
// filters from the names typed on the entry screen to show the orderer's
// or the recipient's history. A pick leaves the slip number in Copy_Dno
// (0 when the picker is closed without one).

#include <QButtonGroup>
#include <array>

#include "app/slip_edit/slip_list_query.h"
#include "app/slip_entry/picker_window.h"

namespace orvane {

class Drop_Down_Filter;

class B_Copy_List : public Picker_Window {
    Q_OBJECT
public:
    B_Copy_List();

    // Shows a new picker modally; Copy_Dno then holds the pick or 0.
    static void Show();

    Slip_List_Filters Filters() const;
    // Builds the query from the filters and reloads the grid.
    void B_Copy_List_Refresh();
    void Refill() override { B_Copy_List_Refresh(); }

protected:
    void Form_Load() override;
    void Load_Lists() override;
    void Row_Pick(int col, int row) override;

private:
    void build_bar();
    void Clear_Filters();
    void B3_Click();
    // The history of the orderer (`from` In_CNNAME) or of the recipient
    // (In_TDNAME) typed on the entry screen.
    void History_Click(InText* into, const char* from);

    QButtonGroup* In_Rd_ = nullptr;
    In_Numeric* In_Dno_ = nullptr;
    Drop_Down_Filter* In_Urkbn_ = nullptr;
    std::array<In_Numeric*, 3> In_HTDATE_{};
    In_Numeric* In_Cncd_ = nullptr;
    InText* In_CName_ = nullptr;
    InText* In_Tname_ = nullptr;
    InText* In_Hinmei_ = nullptr;
};

}  // namespace orvane
