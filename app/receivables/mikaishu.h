#pragma once
// The work table W_MIKAISHU of Temp.Mdb behind the two collection lists
// (menu entry 7): the overdue invoices of credit customers with what is
// still unpaid on them, or the invoices whose collection is still to come.
// Each build empties the table and fills it anew in one transaction from
// the invoices, customers and payments of DATA.mdb and OldDATA.mdb; the
// lists only read it. Names and billing methods go in as bound parameters,
// so no text of a customer can break a row.
//
// Collection date KYDATE = closing date SMDATE + the customer's term KSITE
// in days. Overdue: KYDATE before today and something unpaid. Expected:
// KYDATE at or after the current moment, which an invoice due today passes
// only at midnight itself.

namespace orvane {

// Replaces W_MIKAISHU by the overdue invoices, one per credit customer
// with a balance: the latest invoice in DATA.mdb whose closing date lies
// before today + KSITE days, with the amount still unpaid on it. Balance
// carried forward (SKHOHO 0): that invoice's total less the payments made
// after its closing date. Any other method: that total and the archived
// invoices before the same limit, less every payment ever made. A failure
// ends the program through the fatal-error report ("Mikaishu_Data_Create").
void Mikaishu_Data_Create();

// Replaces W_MIKAISHU by the invoices to be collected: every current
// invoice with a total above 0 and the archived ones billed one by one
// (SKHOHO 1), whose collection date has not passed; payments are not
// looked at and MKIN stays Null. A failure ends the program through the
// fatal-error report ("KaishuYotei_Data_Create").
void KaishuYotei_Data_Create();

}  // namespace orvane
