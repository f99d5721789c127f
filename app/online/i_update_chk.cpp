/*
 * Shows a small frameless window at start-up while it asks the update server whether a newer main
 * program is listed, then closes itself. Form_Load resets started_. Form_Activate and a zero-delay
 * timer from showEvent both reach run_once, which runs check once and unloads the window.
 * check_steps uses two FTP sessions: the listing check, then the version record and the upload of
 * User.txt. Any FtpError stops the remaining steps and is shown through
 * Update_Check_Error_Message.
 */
#include "app/online/i_update_chk.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/program_version.h"
#include "app/core/records/system_records.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/update_server.h"
#include "app/online/update_workers.h"
#include "platform/clock/clock.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "platform/text/cp932.h"

namespace orvane {
namespace fs = std::filesystem;
namespace net = platform::net;
namespace pf = platform::forms;
using platform::clock::DateTime;

namespace {

constexpr const char* Label_Face = "HG丸ｺﾞｼｯｸM-PRO";
// Numbers given to the FtpError raised when no modified time can be read for the installed program
// (this one) or a listed date cannot be read (the next).
constexpr long File_Not_Found = 53;
constexpr long Type_Mismatch = 13;

// Appended to most check failures, since a failing check at each start holds up the shop.
constexpr const char* Switch_Off =
    "通信環境に問題があるようなので「運用環境」画面の「自動バージョンチェック」を「しない」に設定して下さい。";

// A rounded rectangle, drawn filled (the window's face and its shadow).
class Rounded_Shape : public QWidget {
public:
    Rounded_Shape(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill_);
        // Corner radius of 240 twips, converted to pixels for this screen.
        const int r = pf::twips_to_pixels(240);
        // Inset by half a pixel so the 1-pixel outline falls on whole pixels inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }

private:
    QColor fill_;
};

// The picture: the program's name, stretched into its box. A double-click
// ends the program at once, without any of its shut-down.
class Update_Picture : public QLabel {
public:
    explicit Update_Picture(QWidget* parent) : QLabel(parent) {
        setScaledContents(true);
        // Drawn at a fixed size; setScaledContents stretches it to whatever box it is given.
        QPixmap picture(416, 62);
        picture.fill(QColor(0, 96, 48));
        QPainter p(&picture);
        p.setPen(Qt::white);
        p.setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 24, true));
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Orvane  オルバ"));
        p.end();
        setPixmap(picture);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        platform::log::write("online", "the version check's picture was double-clicked: the program ends");
        // std::_Exit skips destructors and atexit handlers, so nothing is saved or flushed.
        std::_Exit(0);
    }
};

QLabel* make_label(QWidget* parent, const char* name, int index, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    pf::name_control(label, name, index);
    label->setFont(pf::screen_font(QString::fromUtf8(Label_Face), 9.75));
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Sized to its text before it is moved, so only the position comes from the twips.
    label->adjustSize();
    label->move(pf::twips_to_pixels(left), pf::twips_to_pixels(top));
    return label;
}

std::string user_txt_path() { return Path_Join(Temp_Folder, "User.txt"); }

void write_user_txt() {
    const fs::path file = user_txt_path();
    // The old file is removed first, so a failed write cannot leave an earlier member code or
    // version to be uploaded.
    Remove_Quietly(file, "online");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << User_Txt_Bytes(System_Rec.MECD, App_Version_Text());
    out.close();
    // The check comes after close(), so a failure while flushing is caught as well.
    if (!out) Local_Failure("User.txt を書き込めません: " + file.string());
}

// Whether the listing holds a main program later than the installed one.
bool newer_program_listed(const std::vector<net::FtpEntry>& entries, std::size_t& from) {
    const DateTime now = platform::clock::now();
    // Only entries named orvane.exe are judged. Each one needs a readable date and an installed
    // program with a known time, otherwise an FtpError is raised. The first newer entry returns
    // true and leaves `from` at its index.
    for (; from < entries.size(); ++from) {
        const net::FtpEntry& e = entries[from];
        if (listing_name(e.name) != "orvane.exe") continue;
        const std::optional<DateTime> date = listing_date(e.date_text, now);
        if (!date) throw net::FtpError(Type_Mismatch, "型が一致しません。");
        const std::optional<DateTime> local = File_Modified_Time(Installed_Program_File());
        if (!local) throw net::FtpError(File_Not_Found, "ファイルが見つかりません。");
        if (is_newer(*date, *local)) return true;
    }
    return false;
}

}  // namespace

i_UpdateChk::i_UpdateChk() : Screen("i_UpdateChk", nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("アップデートチェック"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is in twips. The window is 60 twips wider and taller than the face, which leaves
    // room for the offset shadow.
    pf::resize_twips(this, 6630, 1350);

    // The shadow is made first so the face paints over it; its 60-twip offset leaves it showing
    // along the right and bottom edges.
    auto* shadow = new Rounded_Shape(this, Qt::black);
    pf::name_control(shadow, "Shape1", 1);
    pf::set_geometry_twips(shadow, 60, 60, 6495, 1245);
    auto* face = new Rounded_Shape(this, QColor(255, 255, 255));
    pf::name_control(face, "Shape1", 0);
    pf::set_geometry_twips(face, 0, 0, 6495, 1245);

    make_label(this, "Label1", 1, "【バージョンチェック中】", 120, 360);
    make_label(this, "Label1", 0, "開発元のサーバに最新版の問い合わせをしています。", 960, 840);
    auto* picture = new Update_Picture(this);
    pf::name_control(picture, "Image1");
    pf::set_geometry_twips(picture, 3270, 120, 3120, 465);
}

void i_UpdateChk::Form_Load() {
    // Reset on each load so that one showing runs exactly one check.
    started_ = false;
    // Centred on the screen.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void i_UpdateChk::Form_Activate() { run_once(); }

void i_UpdateChk::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // A window system that never activates the window must not hold the start-up.
    QTimer::singleShot(0, this, [this] { run_once(); });
}

void i_UpdateChk::run_once() {
    // A window that is already closing, or not shown yet, starts nothing.
    if (started_ || is_unloaded() || !isVisible()) return;
    started_ = true;
    check();
    // check runs synchronously and the window unloads at once, so show_modal returns only after
    // the whole check.
    unload();
}

void i_UpdateChk::check_steps(net::FtpClient& ftp) {
    // First session: reads the root listing and tells the shop when a newer program is there.
    Connect_Update_Account(ftp, 0);
    ftp.change_folder("/");
    const std::vector<net::FtpEntry> entries = ftp.listing();
    std::size_t at = 0;
    if (newer_program_listed(entries, at))
        Msg_Dialog_Show("確認", "最新版のオルバがあります。\r\n\r\n「運用環境」画面の「LIVEUPDATE」で更新して下さい。",
                        this, Place_Below_Left_Aligned, "ＯＫ");
    ftp.quit();

    // Second session: Ver_Write and User.txt are written before the upload. If an earlier step
    // throws, none of this runs.
    Ver_Write();
    write_user_txt();
    Connect_Update_Account(ftp, 0);
    ftp.change_folder("/");
    ftp.put(user_information_path(System_Rec.MECD), user_txt_path());
    ftp.quit();
    App_Dir_Set();
}

void i_UpdateChk::check() {
    // Declared outside the try so the catch can abort the session.
    net::FtpClient ftp;
    try {
        check_steps(ftp);
    } catch (const net::FtpError& e) {
        ftp.abort();
        // The box shows the number's Japanese description; the library's own words from e.what()
        // only reach the log.
        Update_Check_Error error = Update_Check_Error_Message(e.number(), Numbered_Error_Description(e.number()));
        platform::log::write("online", "version check: " + std::string(e.what()));
        // Only number 0 gives an empty message, and then nothing is shown.
        if (!error.message.empty()) Err_Dialog_Show(error.message, this, error.placement);
    }
}

void i_UpdateChk_Show() { (new i_UpdateChk)->show_modal(); }

Update_Check_Error Update_Check_Error_Message(long number, const std::string& description) {
    // Number 0 gives an empty message and default placement, so check shows no box.
    if (number == 0) return {};
    const std::string head = "[" + std::to_string(number) + "]";
    switch (number) {
    case net::ftp_error::Host_Not_Found:
    case net::ftp_error::No_Address:
        // Spells out Switch_Off's advice broken over two lines instead of appending the constant.
        return {head + "サーバに接続できません。\r\n" + description +
                    "\r\n\r\n通信環境に問題があるようなので「運用環境」画面の\r\n"
                    "「自動バージョンチェック」を「しない」に設定して下さい。",
                Place_Below_Left_Aligned};
    case net::ftp_error::Login_Refused:
        return {head + "サーバに接続する権限がありません。\r\n" + description + "\r\n\r\n" + Switch_Off,
                Place_Below_Left_Aligned};
    case net::ftp_error::Timed_Out:
    case net::ftp_error::Host_Unreachable:
    case net::ftp_error::Not_Connected:
    case net::ftp_error::Connection_Aborted:
        return {head + "ダウンロードに失敗しました。\r\n" + description + "\r\n\r\n" + Switch_Off,
                Place_Below_Left_Aligned};
    // Numbers outside the groups get no group text and a different placement.
    default: return {head + description + "\r\n\r\n" + Switch_Off, Place_Left_Of_Bottom_Aligned};
    }
}

std::string User_Txt_Bytes(const std::string& member_code, const std::string& version) {
    const std::string text = "\"貴店会員コード=" + member_code + "\"\r\n\"バージョン = " + version + "\"\r\n";
    // Two quoted lines ending in CRLF, encoded as CP932; characters CP932 cannot hold are
    // substituted instead of failing.
    return platform::text::to_cp932(text, platform::text::Unencodable::Substitute);
}

}  // namespace orvane
