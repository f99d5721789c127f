#pragma once
// The settings screen of the menu bar (entry 11): the shop's one settings
// row in editable fields (shop number, tax, default methods, relay login,
// slip and invoice forms, printers, logo lines, the automatic version
// check), saved only by the confirm B1, which reloads the settings for
// every screen opened later. Three information pages: data counts and the
// last closed month, versions with the notes of the running version, and
// the news; notes and news are fetched from the update server at every
// opening, with every failure ignored. The maintenance and online buttons
// run what their parts installed (settings_actions.h).

#include <array>
#include <vector>

#include "app/settings/settings_lists.h"
#include "app/settings/settings_save.h"
#include "platform/forms/screen.h"

class QLabel;
class QTabBar;

namespace platform::forms {
class LineTextBox;
class MultiLineTextBox;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class Drop_Down_List;
class In_Numeric;
class InText;
class InText_Multi;
class Option_Group;

class F_System : public platform::forms::Screen {
    Q_OBJECT
public:
    F_System();

    static constexpr const char* Frame_Caption = " 運用環境";
    // The captions of the information tabs.
    static constexpr const char* Data_Tab = "ﾃﾞｰﾀ登録情報";
    static constexpr const char* Version_Tab = "ﾊﾞｰｼﾞｮﾝ情報";
    static constexpr const char* News_Tab = "重要なﾆｭｰｽ";

    // The controls as they stand, as the confirm reads them.
    Settings_Entry Entry() const;
    // The confirm: the shop number checked, the row written, the settings
    // reloaded, "内容を変更しました。" above B1.
    void B1_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Layout (f_system_layout.cpp), in this order from the constructor.
    void build_bar();
    void build_basic_frame();
    void build_jftd_frame();
    void build_printer_frame();
    void build_logo_frame();
    void build_check_frame();
    void build_database_box();
    void build_maintenance_buttons();
    void build_information_pages();
    void build_notice_box();
    void connect_events();

    // Load steps.
    void Show_Settings();
    void Fill_Form_Lists();
    void Fill_Printer_Lists();
    void Show_News();
    // After a button's action loaded the settings again (a received
    // database), the fields show the loaded row, not the old one.
    void Show_Settings_If_Reloaded();

    void TabStrip1_Click();
    void Show_Page(int tab);
    void In_Nohin_Click();

    In_Numeric* In_Kno = nullptr;
    In_Numeric* In_Tax = nullptr;
    Option_Group* In_Taxkbn = nullptr;
    Option_Group* In_Kzkbn = nullptr;
    Option_Group* In_Urkbn = nullptr;
    Option_Group* In_Kshoho = nullptr;
    Option_Group* In_Skhoho = nullptr;
    Option_Group* In_AutoCheck = nullptr;

    In_Numeric* In_MECD = nullptr;
    In_Numeric* In_JTesu = nullptr;
    InText* In_JFTDurl = nullptr;
    InText* In_JTosi = nullptr;
    InText* In_JName = nullptr;
    InText* In_JUid = nullptr;
    platform::forms::LineTextBox* In_JPass = nullptr;

    Drop_Down_List* In_Nohin = nullptr;
    Drop_Down_List* In_Seikyu = nullptr;
    std::array<Drop_Down_List*, 5> Print_Driver{};  // 1 to 4
    std::array<InText_Multi*, 8> In_Logo{};         // 1 to 7

    platform::forms::LineTextBox* DBpath = nullptr;
    platform::forms::LineTextBox* GTDATE = nullptr;
    QTabBar* TabStrip1 = nullptr;
    std::vector<QWidget*> pages_;  // in the order of the tabs
    platform::forms::MultiLineTextBox* verinf = nullptr;
    platform::forms::MultiLineTextBox* i_News = nullptr;
    QLabel* lblVer = nullptr;

    platform::forms::PictureButton* B1 = nullptr;
    QWidget* N1 = nullptr;

    // The entries of the form lists as the load offered them.
    std::vector<Form_Entry> nohin_entries_;
    std::vector<Form_Entry> seikyu_entries_;
    // The settings load the fields show (System_Load_Count).
    unsigned shown_load_ = 0;
    // The settings row as the screen read it when it showed the fields:
    // what the confirm holds the write to.
    Shown_Rows shown_row_;
    // The stored row read again, then loaded for the fields to show; a lock
    // of another terminal is told and the fields show the settings as loaded
    // before (the confirm then refuses).
    void Settings_Read();
};

// Opens the settings screen as a child of the frame (menu entry 11).
void F_System_Show();

}  // namespace orvane
