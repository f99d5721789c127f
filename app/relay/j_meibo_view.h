#pragma once
// The member detail J_Meibo_View: one relay member (Meibo_Kcd) in full,
// the shop's colour mark and comment on it (saved into J_MEMO, the
// directory's grid refreshed at once; a mark another terminal stored since
// the screen showed its own is written over only when the shop, shown it,
// says so), and the take-over of the member as
// the delivering partner shop of the slip screen that opened the
// directory: its In_Youcd and the labels o_Younm, o_Youaddr, o_Youtel and
// o_Youfax, found by name. Modal over the directory; a code that the
// directory does not hold closes it at once.

#include <array>

#include "app/relay/j_memo.h"
#include "platform/forms/screen.h"

class QLabel;
class QRadioButton;

namespace platform::forms {
class MultiLineTextBox;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

class J_Meibo_View : public platform::forms::Screen {
    Q_OBJECT
public:
    J_Meibo_View();

    void B1_Click();  // take over
    void B2_Click();  // save the mark and comment
    bool Member_Found() const { return found_; }

protected:
    void Form_Load() override;

private:
    void build_fields();
    void build_mark();
    void build_bar();
    void load_member();
    void show_memo(const J_Memo& memo);
    bool save_memo(const J_Memo& memo);

    InText* In_CD = nullptr;
    InText* In_Kkbn = nullptr;
    InText* In_Tenmei = nullptr;
    In_Numeric* In_Chu = nullptr;
    InText* In_Chiku = nullptr;
    InText* In_Tosi = nullptr;
    InText* In_Zip1 = nullptr;
    platform::forms::MultiLineTextBox* In_Addr1 = nullptr;
    InText* In_Zip2 = nullptr;
    platform::forms::MultiLineTextBox* In_Addr2 = nullptr;
    InText* In_Tel1 = nullptr;
    InText* In_Tel2 = nullptr;
    InText* In_Fax = nullptr;
    InText* In_Hinmoku = nullptr;
    platform::forms::MultiLineTextBox* In_Muryo = nullptr;
    platform::forms::MultiLineTextBox* In_Yuryo = nullptr;
    platform::forms::MultiLineTextBox* In_Eigyo1 = nullptr;
    platform::forms::MultiLineTextBox* In_Eigyo2 = nullptr;
    platform::forms::MultiLineTextBox* In_Teikyu = nullptr;
    QLabel* L_Todoke = nullptr;
    std::array<QRadioButton*, 4> i_Color{};
    platform::forms::MultiLineTextBox* i_Memo = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    QWidget* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    bool found_ = false;
    // The mark as the screen showed it: a save writes over this one only.
    J_Memo shown_memo_;
};

// Shows the detail of Meibo_Kcd modally (nothing when no member has it).
void J_Meibo_View_Show();

}  // namespace orvane
