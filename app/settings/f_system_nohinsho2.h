#pragma once
// The delivery-slip layout patterns screen F_System_Nohinsho2: the stored
// patterns in a list (vaSpread1), the pattern on screen with its number,
// name and mode, seven kind boxes (at most six copies), the order of the
// copies with move buttons, and a preview of the copies in two page frames
// (three copies a page) with each copy's print switches and colour button.
// Register (B1) stores the pattern, delete (B2) removes it (never the
// default pattern, the first of the list), test print (B3) stores a new or
// changed pattern first and prints a sample slip with it.
//
// Modes: 1 a new pattern, 2 a copy of a pattern, 3 a stored pattern shown
// ("表示中") or changed ("修正中"). Register makes a new number in modes 1
// and 2 and replaces the shown pattern's rows in mode 3. Nothing is stored
// before register or the test print's save; leaving drops the changes.

#include <array>
#include <cstdint>
#include <vector>

#include "app/settings/layout_patterns.h"
#include "platform/forms/screen.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform::forms {
class Grid;
}

namespace orvane {

class InText;
class Switch_Box;

class F_System_Nohinsho2 : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit F_System_Nohinsho2(QWidget* owner = nullptr);

    static constexpr const char* Mode_Shown = "表示中";
    static constexpr const char* Mode_Changed = "修正中";
    static constexpr const char* Mode_New = "新規入力中";
    static constexpr const char* Mode_Copy = "複写入力中";
    static constexpr const char* Default_Note =
        "※得意先に伝票のパターンが指定されていない場合はこのパターンで出力されます。";

    int Pattern_Mode() const { return Pattern_Mode_; }

protected:
    void Form_Load() override;

private:
    // The controls of one preview position: a slip-copy frame and a
    // work-instruction frame, at most one of them shown.
    struct Position {
        QWidget* F_Nohinsho = nullptr;
        QLabel* L_TITLEB = nullptr;
        QLabel* L_TITLE = nullptr;
        QLabel* KEISEN_L1 = nullptr;
        QLabel* KEISEN_L2 = nullptr;
        QLabel* KEISEN_F = nullptr;
        QLabel* L_Meisai = nullptr;
        Switch_Box* TD_PRINT = nullptr;
        Switch_Box* CN_PRINT = nullptr;
        Switch_Box* KZ_PRINT = nullptr;
        QPushButton* cmd_Color = nullptr;
        QWidget* F_Shijisho = nullptr;
        QLabel* L_TITLEBS = nullptr;
        QLabel* L_TITLES = nullptr;
        QLabel* KEISEN_L1S = nullptr;
        QLabel* KEISEN_L2S = nullptr;
        QLabel* KEISEN_FS = nullptr;
        QPushButton* cmd_ColorS = nullptr;
    };

    // Layout (f_system_nohinsho2_layout.cpp).
    void build_list();
    void build_entry();
    void build_kinds();
    void build_order();
    void build_preview();
    void build_slip_copy(Position& p, QWidget* page, int k, int top);
    void build_work_instruction(Position& p, QWidget* page, int k, int top);
    void build_bar();
    void connect_events();

    // The screen's routines.
    void Nohinsho_Pattern_List();
    void Nohinsho_Pattern_Load(int row);
    void Nohinsho_Preview_Clear();
    void Nohinsho_Preview_Color(int k);
    void Shijisho_Preview_Color(int k);
    // Stores the pattern on screen; its number. Nothing when it could not
    // be stored (the user has been told).
    std::optional<std::int64_t> Nohinsho_Pattern_Update();

    // Events.
    void vaSpread1_Pick(int row);
    void CK_DEN_Click(int kind);
    void cmd_UpDown_Click(int j);
    void Switch_Click(int k, Switch_Box* box);
    void cmd_Color_Click(int k, bool work_instruction);
    void cmd_Insert_Click();
    void cmd_Copy_Click();
    void B1_Click();
    void B2_Click();
    void B3_Click();

    void add_copy(int kind);
    void remove_copy(int kind);
    // Position k drawn from element k + 1 of Pattern_Rows.
    void show_position(int k);
    void hide_position(int k);
    void set_kind_box(int kind, bool on);
    void set_mode(int mode, const char* text, bool red);
    // A change of the shown pattern: in mode 3 the mode text says so.
    void mark_changed();
    void highlight_row(int row);
    // The register checks, told above `anchor`; false when refused.
    bool register_checks(QWidget* anchor);

    platform::forms::Grid* vaSpread1 = nullptr;
    QLabel* L_PTNNO = nullptr;
    InText* In_PTNNM = nullptr;
    QLabel* L_Mode = nullptr;
    QLabel* L_Kitei = nullptr;
    std::array<QCheckBox*, Denshu_Kinds> CK_DEN{};
    std::array<QLabel*, Max_Pattern_Copies> L_DEN{};
    std::array<QPushButton*, Max_Pattern_Copies - 1> cmd_UpDown{};
    std::array<Position, Max_Pattern_Copies> pos_{};
    QPushButton* B1 = nullptr;
    QPushButton* B2 = nullptr;
    QPushButton* B3 = nullptr;
    QPushButton* cmd_Insert = nullptr;
    QPushButton* cmd_Copy = nullptr;
    QPushButton* EXIT = nullptr;

    int Pattern_Mode_ = 3;
    std::vector<Pattern_Entry> list_;  // the list's rows, row r at r - 1
    // The pattern shown, as the screen read it (as its own register left it
    // since): what a replace and a delete hold it to.
    Shown_Rows shown_pattern_;
    int active_row_ = 0;
};

// Shows the screen modally over `owner` (the settings screen's N1).
void F_System_Nohinsho2_Show(QWidget* owner);

}  // namespace orvane
