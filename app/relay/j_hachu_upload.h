#pragma once
// The batch send J_Hachu_Upload: every relay slip not sent yet, one row a
// slip from the upload work table, ticked for sending; the user unticks
// what is to wait and sends the rest in one request. After a send the list
// is built again, so the slips the site took are gone; slips of a send
// without a known outcome, and slips the site holds an order for though
// they were turned back to unsent, wait unticked; a ticked slip the site
// holds an order for goes only after the shop, asked, says so. The screen keeps a copy of the
// rows it shows: a slip screen's send meanwhile builds the terminal's work
// table for its own group, and the rows shown go back before the screen
// writes a tick or sends.

#include <cstdint>
#include <set>

#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_screen.h"

class QLabel;
class QPushButton;

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

class J_Hachu_Upload : public Relay_Screen {
    Q_OBJECT
public:
    J_Hachu_Upload();

    platform::forms::Grid* vaSpread1 = nullptr;
    platform::forms::GridDataControl* Data1 = nullptr;
    QPushButton* B1 = nullptr;  // send
    QPushButton* B3 = nullptr;  // tick every row
    QPushButton* B4 = nullptr;  // clear every tick
    QPushButton* B6 = nullptr;  // to the relay order entry (not shown)
    QPushButton* B7 = nullptr;  // to the monthly status
    QLabel* Label1 = nullptr;   // the relay order entry, through a transparent spot of the bar

protected:
    void Form_Load() override;

private:
    void B1_Click();
    // The shop asked before ticked slips the site holds an order for go
    // again; those it leaves out are unticked. False when no ticked slip is
    // left to send, or the shop stopped the send.
    bool Ask_Before_Sending_Again();
    void Tick_All(bool on);
    void Tick_Click(int row, bool on);
    void Cell_Click(int col, int row);
    void show_rows();
    void rebuild(const std::set<std::int64_t>& unticked);
    void own_rows_back();

    JFTD_Upload_Copy shown_;  // the rows shown, with their ticks
};

// Opens the screen non-modally in the frame (a loaded one comes to the front).
void J_Hachu_Upload_Show();

}  // namespace orvane
