#pragma once
// The payment dialog: one payment of a credit customer entered (mode 1),
// or one stored payment corrected or deleted (mode 2), with the customer's
// balance and latest invoice beside it. Amount, fee and total are kept
// consistent as the fields are left; the method is typed as a code with
// the list of methods beside it, searched as the code is typed. The input
// is checked and each write confirmed; Nyukin_Rec.Done reports a write.
//
// A payment that may no longer change opens read-only: an invoiced one
// (from the archive) and one dated in a closed month.

#include <QLabel>
#include <array>
#include <functional>
#include <optional>

#include "app/core/messages/yes_no_question.h"
#include "app/core/screens/changed_flags.h"
#include "app/receivables/nyukin_records.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class Code_List;
class In_Numeric;
class InText;

class B_Nyukin_Ment : public platform::forms::Screen {
    Q_OBJECT
public:
    // Opened by Nyukin_Show for Nyukin_Rec; `source` is where the payment to
    // correct lives.
    explicit B_Nyukin_Ment(Nyukin_Source source = Nyukin_Source::Current);

    // The checks before a register or update, in order; the first that
    // fails shows its message beside B1, focuses its field and gives false.
    bool Nyukin_Check();

    // Whether the payment is only shown (no command writes).
    bool Read_Only() const { return read_only_; }
    Code_List* Method_List() const { return method_list_; }

    static constexpr const char* Closed_Month_Message = Nyukin_Closed_Month_Message;

protected:
    void Form_Load() override;

private:
    void build_customer();
    void build_entry();
    void build_buttons();
    void connect_events();

    void load_payment();
    void load_customer();
    void make_read_only(const char* reason);

    void Amount_GotFocus(In_Numeric* field);
    void Amount_LostFocus(In_Numeric* field);
    void In_Nyhoho_LostFocus();
    void Kyou_Click();
    void Copy_To_Amount(const QLabel* from);
    // A write confirmed with はい: the routine's message, or Done and the
    // dialog closes. A payment changed or gone under the dialog is told, and
    // the dialog closes with Done, so that the screen under it shows it anew.
    void Command(const char* title, const char* question, Yes_Is yes, bool check,
                 const std::function<Nyukin_Command_Result()>& write);
    // The payment to correct as the dialog showed it.
    Nyukin_Shown Shown() const;
    bool refuse(const char* message, QWidget* field);

    Nyukin_Source source_;
    bool read_only_ = false;
    std::optional<Nyukin_Shown> shown_;  // mode 2: the stored payment as loaded

    QLabel* o_Tscd = nullptr;
    QLabel* o_Tsname = nullptr;
    QLabel* o_Zan = nullptr;
    QLabel* o_Skdate = nullptr;
    QLabel* o_Skkin = nullptr;
    std::array<In_Numeric*, 3> In_Nydate{};
    platform::forms::PictureButton* Kyou = nullptr;
    In_Numeric* In_Nyhoho = nullptr;
    QLabel* L_Nyhoho = nullptr;
    Code_List* method_list_ = nullptr;
    In_Numeric* In_KIN = nullptr;
    platform::forms::PictureButton* Sgk = nullptr;
    platform::forms::PictureButton* Ugk = nullptr;
    In_Numeric* In_Nebiki = nullptr;
    In_Numeric* In_TOTAL = nullptr;
    InText* In_BIKO = nullptr;
    QLabel* L_ReadOnly = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B3 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;

    // The method, amount, fee and total fields changed since last left.
    Changed_Flags changed_;
};

}  // namespace orvane
