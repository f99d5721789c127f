#pragma once
// What the two read-only slip views share (B_Slip_Brows_Jiten for an
// own-shop slip, B_Slip_Brows_JFTD for a relay slip): a child of the frame
// covering the menu bar, opened by Slip_Brows_Open for the slip in
// Slip_Brows_Rec, read once from the live file or the archive; the header
// in display-only fields, the reasons why the slip may not change (month
// closed, invoiced, archived), and the buttons to print the slip, show the
// orderer's customer history and close. Neither view writes to any table.

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value.h"
#include "platform/forms/screen.h"

class QFrame;
class QLabel;
class QPushButton;

namespace platform::forms {
class BoxControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

struct Stored_Slip;

class Slip_Brows_View : public platform::forms::Screen {
    Q_OBJECT
public:
    static constexpr int Width_Twips = 15175;
    static constexpr int Height_Twips = 10465;

    // The slip the view shows.
    std::int64_t Slip_Dno() const { return dno_; }

protected:
    // `remark` names the remark field ("In_BIKO" in the own-shop view).
    Slip_Brows_View(std::string_view name, const char* frame_caption, const char* remark);

    void Form_Load() override;
    void Form_Activate() override;

    // The view's goods (own-shop lines or relay amounts) and what else a
    // view shows of the slip.
    virtual void Fill_Lines(const Stored_Slip& slip) = 0;
    virtual void Fill_More(const Stored_Slip& /*slip*/) {}

    // Prints the slip as stored: 0 the delivery slip, 1 the relay order
    // sheet; a failure is told beside B3.
    void Print(int kind);
    void Crireki_Click();

    // Where the goods frame of a view stands (twips).
    static constexpr int Detail_Top = 6360;
    static constexpr int Detail_Height = 2420;

    std::int64_t dno_ = 0;
    int archived_ = 0;
    std::int64_t uchino_ = 0;
    int send_locked_ = 0;

    // ---- controls (named as designed) --------------------------------------
    In_Numeric* In_Dno = nullptr;
    InText* In_Htdate = nullptr;
    InText* In_Httime = nullptr;
    QLabel* L_JCDATE = nullptr;
    QLabel* L_SKDATE = nullptr;
    QLabel* L_KSDATE = nullptr;
    In_Numeric* In_Tdcd = nullptr;
    In_Numeric* In_TDTEL1 = nullptr;
    In_Numeric* In_TDTEL2 = nullptr;
    In_Numeric* In_TDTEL3 = nullptr;
    InText* In_TDZIP = nullptr;
    InText_Multi* In_TDADDR = nullptr;
    InText_Multi* In_TDNAME = nullptr;
    InText_Multi* In_TDBIKO = nullptr;
    In_Numeric* In_CNCD = nullptr;
    In_Numeric* In_CNTEL1 = nullptr;
    In_Numeric* In_CNTEL2 = nullptr;
    In_Numeric* In_CNTEL3 = nullptr;
    InText* In_CNZIP = nullptr;
    InText_Multi* In_CNADDR = nullptr;
    InText_Multi* In_CNNAME = nullptr;
    InText* In_Kshoho = nullptr;
    In_Numeric* In_HINSHU = nullptr;
    QLabel* In_HINSHUNM = nullptr;
    In_Numeric* In_YOTO = nullptr;
    QLabel* In_YOTONM = nullptr;
    InText* In_HINMEI = nullptr;
    InText* In_ONO = nullptr;
    InText_Multi* In_FDBUN = nullptr;
    InText_Multi* Remark = nullptr;  // In_BIKO or In_Biko
    std::array<InText*, 3> In_TOKI{};
    In_Numeric* In_TAX = nullptr;
    In_Numeric* In_TOTAL = nullptr;
    QLabel* o_Tukisime = nullptr;
    QLabel* o_Seikyusumi = nullptr;
    QLabel* o_Kako = nullptr;
    QFrame* Frame1 = nullptr;
    std::array<platform::forms::PictureButton*, 5> B{};  // B1 .. B5
    QPushButton* Crireki = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;

    // Makes a field of a view display-only.
    static void Show_Only(platform::forms::BoxControl* field);
    // A lock caption, hidden until the load shows it.
    QLabel* Lock_Caption(std::string_view name, int index, std::string_view text);

private:
    void build_header();
    void build_blocks();
    void build_goods_header();
    void build_button_bar();
    void Fill_Header(const Stored_Slip& slip);
    void Show_Locks(const Stored_Slip& slip);

    const char* frame_caption_;
};

// The name a code master gives a stored code, "" for Null or blank.
std::string Brows_Name(std::string_view kind, const Value& code);

}  // namespace orvane
