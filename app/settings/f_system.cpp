#include "app/settings/f_system.h"

#include <QPointer>

#include <QLabel>
#include <QTabBar>
#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/program/program_version.h"
#include "app/core/program/settings.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/date_routines.h"
#include "app/online/news_files.h"
#include "app/settings/drop_down_list.h"
#include "app/settings/option_group.h"
#include "app/settings/settings_actions.h"
#include "app/settings/table_count.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/keys.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"
#include "platform/printing/printers.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr pf::OleColor White = 0x00FFFFFF;

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void fill_list(QComboBox* list, const std::vector<std::string>& items, int selected) {
    list->clear();
    for (const std::string& item : items) list->addItem(qtext(item));
    list->setCurrentIndex(selected);
}

std::vector<std::string> captions_of(const std::vector<Form_Entry>& entries) {
    std::vector<std::string> captions;
    for (const Form_Entry& e : entries) captions.push_back(e.caption);
    return captions;
}

// The value of the selected form entry; the stored one while none is
// selected (its form file is gone), so that a confirm keeps it.
int selected_value(const QComboBox* list, const std::vector<Form_Entry>& entries, int stored) {
    const int i = list->currentIndex();
    return i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)].value : stored;
}

}  // namespace

F_System::F_System() : Screen("F_System", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setWindowTitle(qtext(Frame_Caption));
    // Grey behind the controls; the boxes keep their white.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, pf::to_qcolor(pf::rgb(224, 224, 224)));
    setPalette(grey);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build_bar();
    build_basic_frame();
    build_jftd_frame();
    build_printer_frame();
    build_logo_frame();
    build_check_frame();
    build_database_box();
    build_maintenance_buttons();
    build_information_pages();
    build_notice_box();
    connect_events();
    set_tab_order({In_Kno,     In_Tax,          In_Taxkbn,  In_Kzkbn,        In_Urkbn,        In_Kshoho,    In_Skhoho,
                   In_MECD,    In_JTesu,        In_JFTDurl, In_JTosi,        In_JName,        In_JUid,      In_JPass,
                   In_Nohin,   Print_Driver[1], In_Seikyu,  Print_Driver[2], Print_Driver[4], In_Logo[1],   In_Logo[2],
                   In_Logo[3], In_Logo[4],      In_Logo[5], In_Logo[6],      In_Logo[7],      In_AutoCheck, B1});
}

// ---- events ---------------------------------------------------------------

void F_System::connect_events() {
    connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });

    // The shop code keeps the focus on Shift+Enter.
    connect(In_MECD, &In_Numeric::KeyDown, this, [](int& key_code, int& shift) {
        if (key_code == pf::vk::Return && shift == pf::kShiftMask) key_code = 0;
    });
    // The last logo line leads back to the shop code.
    connect(In_Logo[7], &InText_Multi::KeyDown, this, [this](int& key_code, int& shift) {
        if (key_code != pf::vk::Return || shift != 0) return;
        key_code = 0;
        In_MECD->setFocus(Qt::TabFocusReason);
    });

    // The password box, the form lists and the printer lists: light red
    // while they have the focus, and their own Enter chain.
    connect(In_JPass, &pf::LineTextBox::KeyDown, this, [this](int& key_code, int& shift) {
        if (key_code != pf::vk::Return) return;
        key_code = 0;
        if (QWidget* target = Enter_Target(pf::modifiers_of(shift), In_Nohin, In_JUid, false))
            target->setFocus(Qt::TabFocusReason);
    });
    pf::on_got_focus(In_JPass, [this] { pf::set_background(In_JPass, Focus_Back_Color); });
    pf::on_lost_focus(In_JPass, [this] { pf::set_background(In_JPass, White); });
    In_Nohin->Set_Enter_Targets(Print_Driver[1], In_JPass);
    Print_Driver[1]->Set_Enter_Targets(In_Seikyu, In_Nohin, true);
    In_Seikyu->Set_Enter_Targets(Print_Driver[2], Print_Driver[1]);
    Print_Driver[2]->Set_Enter_Targets(Print_Driver[4], In_Seikyu, true);
    Print_Driver[4]->Set_Enter_Targets(In_Logo[1], Print_Driver[2], true);

    connect(In_Nohin, &QComboBox::currentIndexChanged, this, [this] { In_Nohin_Click(); });
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

    // The buttons of other screens: the database folder, the layout and the
    // purge first take the focus back to the shop code.
    for (const char* name : {"N1", "DbBtn", "S1", "S2", "S3", "S4", "S5", "S7", "S8", "S9", "BOPEN"}) {
        auto* b = control_as<QPushButton>(name);
        const bool focus_first =
            std::string_view(name) == "N1" || std::string_view(name) == "DbBtn" || std::string_view(name) == "S2";
        connect(b, &QPushButton::clicked, this, Guarded(b, [this, b, focus_first] {
                    if (focus_first) In_MECD->setFocus();
                    const QPointer<F_System> self(this);
                    Settings_Action_Run(*b);
                    if (self) Show_Settings_If_Reloaded();
                }));
    }
}

void F_System::Form_Activate() {
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(qtext(Frame_Caption));
}

void F_System::In_Nohin_Click() {
    // The F1 slip has no layout of its own to set.
    N1->setVisible(selected_value(In_Nohin, nohin_entries_, System_Rec.NOHINSHO) != 2);
}

void F_System::TabStrip1_Click() { Show_Page(TabStrip1->currentIndex()); }

// The page of a tab, recognised by its caption; any other caption changes
// nothing.
void F_System::Show_Page(int tab) {
    const std::string title = TabStrip1->tabText(tab).toStdString();
    const char* tabs[] = {Data_Tab, Version_Tab, News_Tab};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (title != tabs[i]) continue;
        for (std::size_t j = 0; j < pages_.size(); ++j) pages_[j]->setVisible(j == i);
        return;
    }
}

// ---- load -----------------------------------------------------------------

void F_System::Settings_Read() {
    // Read first: a save of another terminal between the two reads counts
    // as made since the fields were shown, and the confirm refuses it.
    try {
        shown_row_ = Settings_As_Shown_Read(Data_Db());
        System_Load();
    } catch (...) {
        shown_row_ = Shown_Rows();
        if (!Data_Busy_Told("F_System_Load")) Fatal_Error("F_System_Load");
    }
}

void F_System::Form_Load() {
    setEnabled(false);
    set_window_twips(0, 490, 15175, 9975);
    // The settings as stored now, not as this terminal loaded them at its
    // start: another terminal may have saved its own since.
    Settings_Read();
    try {
        Show_Settings();
        Fill_Printer_Lists();
        Fill_Form_Lists();
        Table_Count(*this);
        lblVer->setText(qtext(App_Version_Text()));
        TabStrip1->setCurrentIndex(0);
        Show_Page(0);
    } catch (...) {
        Fatal_Error("F_System_Load");
    }
    // Every failure of the fetch is logged and ignored; the fetch ends
    // within its time-out.
    const NewsFiles files = news_files(Temp_Folder, App_Major, App_Minor, App_Revision);
    fetch_news_files(files, App_Major, App_Minor, App_Revision);
    try {
        if (const auto notes = read_news_file(files.notes)) verinf->setText(qtext(*notes));
        if (const auto news = read_news_file(files.news)) {
            i_News->setText(qtext(*news));
            TabStrip1->setCurrentIndex(2);
        }
    } catch (...) {
        Fatal_Error("F_System_Load");
    }
    setEnabled(true);
    In_Kno->setFocus();
}

void F_System::Show_Settings() {
    const Settings_Entry e = Settings_Entry_From_System();
    In_Kno->Set_Text(e.Kno);
    GTDATE->setText(qtext(Month_Text(System_Rec.GTDATE)));
    In_Urkbn->Set_Value(e.Urkbn);
    In_Kshoho->Set_Value(e.Kshoho);
    In_Skhoho->Set_Value(e.Skhoho);
    In_Taxkbn->Set_Value(e.Taxkbn);
    In_Kzkbn->Set_Value(e.INITKZKBN);
    In_AutoCheck->Set_Value(e.Autocheck);
    In_Tax->Set_Text(e.Tax);
    In_JTesu->Set_Text(e.JTESU);
    In_JFTDurl->Set_Text(e.JFTDurl);
    In_MECD->Set_Text(e.MECD);
    In_JTosi->Set_Text(e.JTosi);
    In_JName->Set_Text(e.JName);
    In_JUid->Set_Text(e.JUid);
    In_JPass->setText(qtext(e.JPass));
    for (int i = 1; i <= 7; ++i) In_Logo[i]->Set_Text(e.Logo[i]);
    DBpath->setText(qtext(Data_Mdb_Path));
    shown_load_ = System_Load_Count();
}

void F_System::Show_Settings_If_Reloaded() {
    if (shown_load_ == System_Load_Count()) return;
    Settings_Read();
    Show_Settings();
    Fill_Printer_Lists();
    Fill_Form_Lists();
    Table_Count(*this);
}

void F_System::Fill_Printer_Lists() {
    const std::vector<std::string> installed = Installed_Printer_Names();
    const std::string default_printer = platform::printing::DefaultPrinterName();
    for (int i = 1; i <= 4; ++i) {
        const Printer_List list = Make_Printer_List(installed, Printer_Names[i], default_printer);
        fill_list(Print_Driver[i], list.names, list.selected);
    }
}

void F_System::Fill_Form_Lists() {
    nohin_entries_ = Nohin_Entries(Format_Folder);
    seikyu_entries_ = Seikyu_Entries(Format_Folder);
    fill_list(In_Nohin, captions_of(nohin_entries_), Form_Entry_Index(nohin_entries_, System_Rec.NOHINSHO));
    fill_list(In_Seikyu, captions_of(seikyu_entries_), Form_Entry_Index(seikyu_entries_, System_Rec.SEIKYUSHO));
    In_Nohin_Click();
}

// ---- save -----------------------------------------------------------------

Settings_Entry F_System::Entry() const {
    Settings_Entry e;
    e.Kno = In_Kno->Text();
    e.Tax = In_Tax->Text();
    e.JTESU = In_JTesu->Text();
    e.MECD = In_MECD->Text();
    e.JFTDurl = In_JFTDurl->Text();
    e.JTosi = In_JTosi->Text();
    e.JName = In_JName->Text();
    e.JUid = In_JUid->Text();
    e.JPass = In_JPass->text().toStdString();
    e.Taxkbn = In_Taxkbn->Value();
    e.INITKZKBN = In_Kzkbn->Value();
    e.Urkbn = In_Urkbn->Value();
    e.Kshoho = In_Kshoho->Value();
    e.Skhoho = In_Skhoho->Value();
    e.Autocheck = In_AutoCheck->Value();
    e.NOHINSHO = selected_value(In_Nohin, nohin_entries_, System_Rec.NOHINSHO);
    e.SEIKYUSHO = selected_value(In_Seikyu, seikyu_entries_, System_Rec.SEIKYUSHO);
    for (int i = 1; i <= 7; ++i) e.Logo[i] = In_Logo[i]->Text();
    for (int i = 1; i <= 4; ++i) e.Printer[i] = Print_Driver[i]->currentText().toStdString();
    return e;
}

void F_System::B1_Click() {
    Hourglass(-1);
    In_MECD->setFocus();
    const Settings_Entry entry = Entry();
    if (const auto problem = Settings_Entry_Problem(entry)) {
        Hourglass(0);
        std::string message = *problem;
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        In_Kno->setFocus();
        return;
    }
    try {
        Settings_Save(entry, platform::printing::DefaultPrinterName(), &shown_row_);
    } catch (const Settings_Refused& e) {
        // Saved by another terminal since the fields were shown: the edits
        // stay on the screen, nothing is written over that save.
        Hourglass(0);
        std::string message = e.what();
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        return;
    } catch (const std::exception& e) {
        // A locked or damaged file: the edits stay on the screen for another try.
        Hourglass(0);
        std::string message = "設定を保存できませんでした。" + Error_Description(e, "F_System");
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        return;
    }
    shown_load_ = System_Load_Count();  // the fields are what was just loaded
    Hourglass(0);
    Msg_Dialog_Show("確認", "内容を変更しました。", B1, Place_Above_Left_Aligned, "閉じる");
}

void F_System_Show() { (new F_System)->show_modeless(); }

}  // namespace orvane
