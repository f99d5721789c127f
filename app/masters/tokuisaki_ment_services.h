#pragma once
// What the customer detail screen opens of other parts of the program: the
// read-only view of a slip, the invoice view and the payment dialog. Those
// parts stand above the masters and install their routines here; until one
// is installed, the screen's command that needs it writes to the program's
// log that it is not there and does nothing else.

#include <cstdint>
#include <functional>

namespace orvane {

// Shows slip `dno` read-only, from DATA.mdb or else OldDATA.mdb
// (Slip_Brows_Open; the program installs it).
void Set_Ment_Slip_View(std::function<void(std::int64_t dno)> open);
// Shows invoice `sno`; mode 1 lets the view cancel the closing
// (Seikyu_Show).
void Set_Ment_Invoice_View(std::function<void(std::int64_t sno, int mode)> show);
// The payment dialog (Nyukin_Show: mode 1 new payment, 2 correction) for
// customer `tscd`; afterwards Nyukin_Rec.Done is -1 when it stored a
// payment.
void Set_Ment_Payment_Entry(std::function<void(int mode, std::int64_t tscd, std::int64_t nno)> show);

// The installed routines, as the screen calls them.
void Ment_Slip_View(std::int64_t dno);
void Ment_Invoice_View(std::int64_t sno, int mode);
void Ment_Payment_Entry(int mode, std::int64_t tscd, std::int64_t nno);

}  // namespace orvane
