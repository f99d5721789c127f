#pragma once
// B_Slip_Brows_JFTD ("売上照会"): the read-only view of a relay slip: the
// relay amounts, the partner shop, the relay network's slip number and
// disclosure key, the date the slip was sent and its one-case group. It can
// send the slip's group to the relay order site (only when it was opened
// while the relay upload screen was open), print the delivery slip or the
// relay order sheet, and open the relay site's order inquiry.

#include <vector>

#include "app/slip_edit/slip_brows_view.h"
#include "app/slip_entry/relay_slip_state.h"

namespace orvane {

class B_Slip_Brows_JFTD : public Slip_Brows_View {
    Q_OBJECT
public:
    B_Slip_Brows_JFTD();

protected:
    void Fill_Lines(const Stored_Slip& slip) override;
    void Fill_More(const Stored_Slip& slip) override;

private:
    void build_relay_detail();
    // B1 to B4 on or off around a print; the send button keeps its lock.
    void B_Slip_Brows_JFTD_SetButtons(bool on);
    void Print_Click(int kind);
    void B1_Click();
    void B5_Click();
    std::int64_t group() const;

    // The slips a send from the view takes, as they were when it was loaded.
    std::vector<Relay_Slip_State> shown_group_;

    QFrame* J_Meisai = nullptr;
    In_Numeric* In_SU = nullptr;
    QLabel* L_TANI = nullptr;
    In_Numeric* In_KIN = nullptr;
    In_Numeric* In_JTesu = nullptr;
    In_Numeric* In_Shokeihi = nullptr;
    In_Numeric* In_Gokei = nullptr;
    InText* In_Youcd = nullptr;
    QLabel* o_Younm = nullptr;
    QLabel* o_Youaddr = nullptr;
    QLabel* o_Youtel = nullptr;
    QLabel* o_Youfax = nullptr;
    InText* In_Cdno = nullptr;
    InText* In_Kaiji = nullptr;
    QLabel* L_SSDATE = nullptr;
    QLabel* L_UCHINO = nullptr;
    In_Numeric* In_UCHINO = nullptr;
    QLabel* o_Ikenatukai = nullptr;
};

}  // namespace orvane
