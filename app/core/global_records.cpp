/*
 * Defines the one program-wide instance of each shared record and variable, each starting from its
 * default member values. It also defines the routines that reset a record between one fill and the
 * next. Most clears assign a value-initialised record. The System and Tokuisaki clears build a
 * fresh record, copy the kept fields into it and assign it whole. The Zip clear resets its fields
 * in place.
 */
#include "app/core/global_records.h"

namespace orvane {

System_Record System_Rec;
Tokuisaki_Record Tokuisaki_Rec;
Todoke_Record Todoke_Rec;
Slip_Save_Record Slip_Save_Rec;
Slip_Brows_Record Slip_Brows_Rec;
Browser_Record Browser_Rec;
Meibo_Record Meibo_Rec;
Nyukin_Record Nyukin_Rec;
Zip_Record Zip_Rec;
Preview_Record Preview_Rec;

int Menu_Index = 0;
std::array<Value, 16> Master_Result;
std::array<std::string, 5> Printer_Names;
std::int64_t Layout_Ptnno = 0;
std::array<std::uint32_t, 8> Color_Table{};
std::array<std::string, 7> Denshu_Title;
Object_Ref Report_Draw;
Object_Ref Report_Form;
QPointer<QWidget> Active_Code_Field;
QPointer<QWidget> Active_Code_Label;
std::int64_t Copy_Dno = 0;

void Meibo_Rec_Clear() { Meibo_Rec = Meibo_Record{}; }

void System_Rec_Clear() {
    System_Record cleared;
    cleared.Kno = System_Rec.Kno;
    cleared.INSTALL_DATE = System_Rec.INSTALL_DATE;
    cleared.GTDATE = System_Rec.GTDATE;
    cleared.Autocheck = System_Rec.Autocheck;
    System_Rec = cleared;
}

void Zip_Rec_Clear() {
    Zip_Rec.Chosen = 0;
    Zip_Rec.Count = 0;
    Zip_Rec.Mark_Row = 0;
    Zip_Rec.Office_Name.clear();
    // Only the first seven entries of each list are emptied; Count, now 0, is what makes the rest
    // not meaningful.
    for (int i = 0; i <= 6; ++i) {
        Zip_Rec.Zip_List[i].clear();
        Zip_Rec.Addr_List[i].clear();
    }
}

void Tokuisaki_Rec_Clear() {
    Tokuisaki_Record cleared;
    cleared.PTNNO = Tokuisaki_Rec.PTNNO;
    cleared.PTNNAME = Tokuisaki_Rec.PTNNAME;
    cleared.COMMENT = Tokuisaki_Rec.COMMENT;
    cleared.KSITE = Tokuisaki_Rec.KSITE;
    Tokuisaki_Rec = cleared;
}

void Todoke_Rec_Clear() { Todoke_Rec = Todoke_Record{}; }
void Browser_Rec_Clear() { Browser_Rec = Browser_Record{}; }
void Slip_Save_Rec_Clear() { Slip_Save_Rec = Slip_Save_Record{}; }
void Slip_Brows_Rec_Clear() { Slip_Brows_Rec = Slip_Brows_Record{}; }
void Nyukin_Rec_Clear() { Nyukin_Rec = Nyukin_Record{}; }

}  // namespace orvane
