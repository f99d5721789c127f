#pragma once
// The program-wide records and variables through which screens hand data to
// each other, the loaded settings, the current menu entry and the print
// state. One instance each, alive for the whole run, starting empty (0,
// empty texts, no objects, empty values).
//
// Each record is meaningful only between the routine that fills it and the
// reader that follows; the clear routines put a record back into its empty
// state before it is filled anew, and some deliberately keep a few fields
// (see each clear).
//
// Flags hold -1 for true and 0 for false. Codes, slip, invoice and payment
// numbers are 64-bit; money is whole yen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "app/core/value.h"

namespace orvane {

// A reference to an object of the report engine (the drawing control and
// the form it opened), reached late-bound.
using Object_Ref = std::shared_ptr<void>;

// The loaded settings row (filled by System_Load).
struct System_Record {
    int Kno = 0;
    double Tax = 0;  // the rate as a fraction: 5 percent is 0.05
    int Taxkbn = 0;
    std::array<std::string, 8> Logo;  // indexes 1 to 7
    int Kshoho = 0;
    std::string KshohoNm;
    int Kzhoho = 0;
    std::string KzhohoNm;
    int INITKZKBN = 0;
    int Skhoho = 0;
    std::string SkhohoNm;
    int Urkbn = 0;
    std::string UrkbnNm;
    int UrMeisai = 0;
    std::string JFTDurl;
    std::string MECD;
    Date INSTALL_DATE{};
    Date GTDATE{};
    Currency JTESU = 0;
    std::string JTosi;
    std::string JName;
    std::string JUid;
    std::string JPass;
    int NOHINSHO = 0;
    int SEIKYUSHO = 0;
    int Autocheck = 0;
};

// One customer (filled by the customer loads).
struct Tokuisaki_Record {
    int Found = 0;
    int Edit_Mode = 0;
    std::int64_t TSCD = 0;
    std::string TSNAME;
    std::string TSKANA;
    std::string TSZIP;
    std::string TSADDR;
    std::string TSTEL1;
    std::string TSTEL2;
    std::string TSTEL3;
    int KSHOHO = 0;
    std::string KSHOHONM;
    int SKHOHO = 0;
    std::string SKHOHONM;
    int KZHOHO = 0;
    std::string KZHOHONM;
    int SIME = 0;
    std::string SIME_BIKO;
    std::string KOZA;
    std::string MAIL;
    Currency INITZAN = 0;
    Currency ZAN = 0;
    std::string INITZANFLG;
    int PTNNO = 0;
    std::string PTNNAME;
    std::string COMMENT;
    int KSITE = 0;
};

// One delivery destination.
struct Todoke_Record {
    int Edit_Mode = 0;
    int Found = 0;
    std::int64_t TDCD = 0;
    std::string TDNAME;
    std::string TDZIP;
    std::string TDADDR;
    std::string TDTEL1;
    std::string TDTEL2;
    std::string TDTEL3;
    std::string TDBIKO;
};

// A slip save and print request.
struct Slip_Save_Record {
    int Confirmed = 0;
    std::int64_t DNO = 0;
    int URKBN = 0;
    std::int64_t Send_Dno = 0;
    int Archived = 0;
    int Todoke_Mode = 0;
    int Tokuisaki_Mode = 0;
    int Print_Kind = 0;
    int Uchiwake_Mode = 0;
};

// A read-only slip view request.
struct Slip_Brows_Record {
    std::int64_t DNO = 0;
    int URKBN = 0;
    int Archived = 0;
    std::int64_t UCHINO = 0;
    int Send_Locked = 0;
};

// An embedded-browser request.
struct Browser_Record {
    int Mode = 0;
    std::string Upload_File;
    std::int64_t Order_No = 0;
    std::string Relay_Order_No;
};

// A relay partner-shop pick.
struct Meibo_Record {
    QPointer<QWidget> Caller_Form;
    std::string Youtel;
    std::string Youfax;
    std::string Youaddr;
    std::string Younm;
    std::string Todoke_Zip;
    std::string Todoke_Addr;
};

// A payment dialog request.
struct Nyukin_Record {
    int Mode = 0;
    std::int64_t NNO = 0;
    std::int64_t TSCD = 0;
    int Done = 0;
};

// Postal-code lookup state; only entries 0 to Count - 1 of the lists are
// meaningful.
struct Zip_Record {
    int Chosen = 0;
    std::int64_t Count = 0;
    std::int64_t Mark_Row = 0;
    std::string Office_Name;
    std::array<std::string, 70> Zip_List;
    std::array<std::string, 70> Addr_List;
};

// The next print preview. It has no clear routine: it keeps the last
// preview's values until the next one overwrites them.
struct Preview_Record {
    std::string Doc_File;
    int Flag = 0;
    int Result = 0;
    std::string Title;
    std::string Printer;
};

extern System_Record System_Rec;
extern Tokuisaki_Record Tokuisaki_Rec;
extern Todoke_Record Todoke_Rec;
extern Slip_Save_Record Slip_Save_Rec;
extern Slip_Brows_Record Slip_Brows_Rec;
extern Browser_Record Browser_Rec;
extern Meibo_Record Meibo_Rec;
extern Nyukin_Record Nyukin_Rec;
extern Zip_Record Zip_Rec;
extern Preview_Record Preview_Rec;

// Index (0 to 11) of the open menu entry.
extern int Menu_Index;
// The columns left by the last Master_Get; slots a lookup does not write
// keep their earlier values.
extern std::array<Value, 16> Master_Result;
// PRINTER1 to PRINTER4 of the settings (indexes 1 to 4).
extern std::array<std::string, 5> Printer_Names;
// The delivery-slip layout pattern of the next delivery slip.
extern std::int64_t Layout_Ptnno;
// Pale row colours of the lists, 0x00BBGGRR (indexes 1 to 7).
extern std::array<std::uint32_t, 8> Color_Table;
// Document titles of the delivery-slip layouts (indexes 0 to 6).
extern std::array<std::string, 7> Denshu_Title;
// The report-drawing control on the menu bar, and the form opened last.
extern Object_Ref Report_Draw;
extern Object_Ref Report_Form;
// The numeric field whose code list is shown, and the label of its name.
extern QPointer<QWidget> Active_Code_Field;
extern QPointer<QWidget> Active_Code_Label;
// The slip number picked in the copy picker.
extern std::int64_t Copy_Dno;

// Every field.
void Meibo_Rec_Clear();
// Every field but Kno, INSTALL_DATE, GTDATE and Autocheck, which the load
// that follows sets anyway.
void System_Rec_Clear();
// Chosen, Count, Mark_Row, Office_Name and entries 0 to 6 of both lists;
// entries 7 to 69 keep an earlier lookup's candidates.
void Zip_Rec_Clear();
// Found to INITZANFLG; PTNNO, PTNNAME, COMMENT and KSITE keep the customer
// loaded before.
void Tokuisaki_Rec_Clear();
void Todoke_Rec_Clear();
void Browser_Rec_Clear();
void Slip_Save_Rec_Clear();
void Slip_Brows_Rec_Clear();
void Nyukin_Rec_Clear();

}  // namespace orvane
