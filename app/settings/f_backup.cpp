/*
 * A fixed-size modal screen that copies the data files into a folder the user chooses. Form_Load
 * fills the read-only folder field with the parent of the program folder, and the field then
 * changes only through the folder dialog. The run button works out the dated target folder, asks
 * once, and runs Manual_Backup with the screen disabled under an hourglass. Success is shown in
 * the note label and a failure in an error dialog beside the button. The back button unloads the
 * screen.
 */
#include "app/settings/f_backup.h"

#include <QLabel>
#include <QLineEdit>
#include <exception>
#include <filesystem>

#include "app/core/data/database_snapshot.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/program/program_folder.h"
#include "app/core/values/date_routines.h"
#include "app/masters/center_on_owner.h"
#include "app/settings/manual_backup.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Width and height in twips, the unit every geometry call here takes.
constexpr int kWidth = 6480, kHeight = 1950;
constexpr const char* Note = "※　実行中はＰＣの操作をしないで下さい。";

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Every bar button shares the top 1260 and the height 570; only the caption, left edge and width
// differ.
pf::PictureButton* button(QWidget* parent, const char* caption, const char* name, int left, int width) {
    auto* b = new pf::PictureButton(qtext(caption), parent);
    pf::name_control(b, name);
    pf::set_geometry_twips(b, left, 1260, width, 570);
    return b;
}

}  // namespace

F_Backup::F_Backup(QWidget* owner)
    : Screen("F_Backup", owner,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral(" ﾃﾞｰﾀﾊﾞｯｸｱｯﾌﾟ"));
    pf::resize_twips(this, kWidth, kHeight);
    // Fixed at the size just set, so the layout in twips cannot be stretched.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, pf::rgb(224, 224, 224));
    setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25));

    Label1 = new QLabel(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先ﾃﾞﾊﾞｲｽ"), this);
    pf::name_control(Label1, "Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pf::set_geometry_twips(Label1, 30, 180, 1920, 330);
    Drive1 = new QLineEdit(this);
    pf::name_control(Drive1, "Drive1");
    Drive1->setReadOnly(true);  // chosen with the button beside it
    pf::set_geometry_twips(Drive1, 2010, 180, 3630, 330);
    Drive1_Choose = new pf::PictureButton(QStringLiteral("参照"), this);
    pf::name_control(Drive1_Choose, "Drive1_Choose");
    Drive1_Choose->setToolTip(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先を選択します"));
    pf::set_geometry_twips(Drive1_Choose, 5700, 180, 660, 330);

    o_Cap = new QLabel(qtext(Note), this);
    pf::name_control(o_Cap, "o_Cap");
    o_Cap->setAlignment(Qt::AlignCenter);
    pf::set_foreground(o_Cap, pf::rgb(255, 0, 0));
    pf::set_geometry_twips(o_Cap, 60, 720, kWidth - 120, 330);

    Command2 = button(this, "確定", "Command2", 120, 1500);
    Command1 = button(this, "戻る", "Command1", kWidth - 1620, 1500);
    connect(Drive1_Choose, &QPushButton::clicked, this, [this] { Drive1_Choose_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { unload(); });
}

void F_Backup::Form_Load() {
    Center_On_Owner(this);
    const std::filesystem::path program = Program_Folder();
    Drive1->setText(qtext(program.parent_path().string()));
}

void F_Backup::Drive1_Choose_Click() {
    // A cancelled dialog leaves the field as it was.
    if (const auto folder = pf::choose_folder_dialog("ﾊﾞｯｸｱｯﾌﾟ先", Drive1->text().toStdString()))
        Drive1->setText(qtext(*folder));
}

void F_Backup::Command2_Click() {
    const std::string chosen = Drive1->text().toStdString();
    const Date today = Today();
    // Computed from the same `today` that is passed to Manual_Backup, so the question and the copy
    // name the same folder even when the run passes midnight.
    const std::string folder = Manual_Backup_Folder(chosen, today);
    if (!Msg_Dialog_Yes("確認", "ﾃﾞｰﾀをﾊﾞｯｸｱｯﾌﾟします。\r\nﾊﾞｯｸｱｯﾌﾟ先は [" + folder + "] ﾌｫﾙﾀﾞ内です。", Command2,
                        Yes_Is::Safe))
        return;

    // Disabled for the run so no second click or folder change can start while the copy is in
    // progress.
    setEnabled(false);
    Hourglass(-1);
    try {
        Manual_Backup(chosen, today);
        o_Cap->setText(QStringLiteral("正常終了しました。"));
    } catch (const std::exception& e) {
        Hourglass(0);
        std::string text = Snapshot_Error_Description(e, folder, "F_Backup");
        Err_Dialog_Show(text, Command2, Place_Above_Left_Aligned);
    }
    Hourglass(0);
    // Re-enabled after success and after failure alike. The note keeps its warning text when the
    // run failed.
    setEnabled(true);
}

void F_Backup_Show(QWidget* owner) { (new F_Backup(owner))->show_modal(); }

}  // namespace orvane
