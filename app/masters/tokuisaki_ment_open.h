#pragma once
// The opening of the customer detail screen B_Tokuisaki_Ment for one
// customer, with the customer's ledger rebuilt first.
//
// The detail screen and the ledger build belong to other parts of the
// program, which install them here. Until the screen is installed, a screen
// of its name says that it is not there yet; without a ledger build the
// ledger is left as it is.

#include <cstdint>
#include <functional>

#include "app/masters/tokuisaki_as_shown.h"

namespace orvane {

// Loads the customer; when it exists, unloads a detail screen that is open,
// sets Tokuisaki_Rec.Edit_Mode (1 editable, 0 view only), rebuilds the
// ledger and shows the detail screen without waiting. Code 0 or an unknown
// code shows nothing (Tokuisaki_Rec.Found stays 0).
void Tokuisaki_Ment_Open(std::int64_t code, int mode);

// The customer as the last Tokuisaki_Ment_Open read it (just before its
// load), for the save and the delete of the screen it opened.
const Tokuisaki_As_Shown& Tokuisaki_Ment_As_Shown();

// Shows B_Tokuisaki_Ment non-modally for Tokuisaki_Rec.
void Set_Tokuisaki_Ment_Show(std::function<void()> show);
// Rebuilds the ledger work table W_MOTOCHO for a customer code.
void Set_Motocho_Data_Create(std::function<void(std::int64_t code)> build);

// Runs the installed ledger build (the detail screen, after a payment);
// without one the ledger is left as it is.
void Motocho_Rebuild(std::int64_t code);

}  // namespace orvane
