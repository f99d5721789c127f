/*
 * Runs the live update of the settings screen's button S5. Live_Update_Check logs on, lists the
 * server's root folder and quits. classify then sorts each entry by kind and compares its date
 * with the installed file, or with the postal dictionary's edition read from VER of Zip.mdb.
 * Live_Update_Run offers each kind found, in a fixed order (postal codes, main program, related
 * programs, forms, databases), and runs the worker of each kind the user accepts. Any failure
 * while listing or classifying comes out as an FtpError and is reported before anything is
 * offered.
 */
#include "app/online/live_update.h"

#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/online/database_location.h"
#include "app/online/ftp_error_report.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"
#include "app/online/settings_screen_parts.h"
#include "app/online/update_server.h"
#include "app/online/update_workers.h"
#include "app/online/zip_dict_update.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace fs = std::filesystem;
namespace net = platform::net;
using platform::clock::DateTime;

namespace {

constexpr const char* Ok = "ＯＫ";
constexpr const char* Confirm = "確認";

// Error numbers of the check's own failures, as the program reports them.
constexpr long Type_Mismatch = 13;
constexpr long Overflow = 6;
constexpr long File_Not_Found = 53;

// The oldest date: a stamp that is no date never holds back an archive.
constexpr DateTime Oldest{1, 1, 1, 0, 0, 0};

DateTime entry_date(const net::FtpEntry& entry, const DateTime& now) {
    std::optional<DateTime> date = listing_date(entry.date_text, now);
    // An unparsable date, or one still more than a day ahead after the year is moved back, stops
    // the whole check with Type_Mismatch.
    if (!date)
        throw net::FtpError(Type_Mismatch, "日付に変換できません: " + entry.name + " \"" + entry.date_text + "\"");
    return *date;
}

// Whether the entry is newer than `local`; a missing local file makes it
// newer only where `missing_is_newer`.
bool newer_than_file(const DateTime& date, const fs::path& local, bool missing_is_newer) {
    std::error_code ec;
    if (!fs::exists(local, ec)) {
        if (missing_is_newer) return true;
        throw net::FtpError(File_Not_Found, "ファイルが見つかりません。 " + local.string());
    }
    const std::optional<DateTime> written = File_Modified_Time(local);
    // A modification time that cannot be read also fails the check rather than counting as newer.
    if (!written) throw net::FtpError(File_Not_Found, "ファイルの日付を読めません。 " + local.string());
    return is_newer(date, *written);
}

void append(std::vector<std::string>& list, const std::string& name) {
    // Each list holds at most Update_List_Limit names; the next one ends the check with Overflow.
    if (list.size() >= Update_List_Limit) throw net::FtpError(Overflow, "オーバーフローしました。");
    list.push_back(name);
}

bool database_wanted(const DateTime& date, const std::string& name) {
    // A file the live update never installed is offered whatever its date.
    if (GetAppPath(listing_name(name)).empty()) return true;
    // With missing_is_newer set, a database the update once installed but which is now absent is
    // offered again.
    return newer_than_file(date, Database_File_Path(name), true);
}

// A name that is not a plain file name of the folder listed (a server that
// answers with a path) would be fetched and installed outside its folder.
bool plain_name(const std::string& name) {
    // The three-character string keeps its NUL byte, so a name holding a slash, a backslash or a
    // NUL is refused, and so are "." and "..".
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void classify(const net::FtpEntry& entry, const DateTime& now, const DateTime& zip_version, Live_Update_Found& found) {
    const UpdateFileKind kind = update_file_kind(entry.name, entry.folder);
    if (kind == UpdateFileKind::None) return;
    // Only entries of a kind the update handles reach the name and date checks, so other listing
    // entries never fail the check.
    if (!plain_name(entry.name)) {
        platform::log::write("online",
                             "live update: the listed name \"" + entry.name + "\" is no file name; passed over");
        return;
    }
    const DateTime date = entry_date(entry, now);
    switch (kind) {
    case UpdateFileKind::Postal_Archive:
        // The listing date is kept even when it is not newer, and it is what Zip_Dict_Update
        // receives; with several postal archives the last one listed wins.
        found.zip_listing_date = date;
        if (is_newer(date, zip_version)) found.postal = true;
        break;
    case UpdateFileKind::Main_Program:
        // The main program is judged by the installed program file; when that file is missing, the
        // check fails with File_Not_Found.
        if (newer_than_file(date, Installed_Program_File(), false)) found.program = true;
        break;
    case UpdateFileKind::Related_Program:
        // Local names are matched in any letter case against the server's name.
        if (newer_than_file(date, Existing_File_Any_Case(Program_Folder(), entry.name), true)) {
            append(found.Update_Programs, entry.name);
            found.related = true;
        }
        break;
    case UpdateFileKind::Form_File:
        if (newer_than_file(date, Existing_File_Any_Case(Format_Folder, entry.name), true)) {
            append(found.Update_Forms, entry.name);
            found.forms = true;
        }
        break;
    case UpdateFileKind::Database:
        if (database_wanted(date, entry.name)) {
            append(found.Update_Dbs, entry.name);
            found.databases = true;
        }
        break;
    case UpdateFileKind::None: break;
    }
}

bool ask(QWidget* anchor, const std::string& question) {
    return Msg_Dialog_Yes(Confirm, question, anchor, Yes_Is::Safe, Place_Above_Right_Aligned);
}

void tell(QWidget* anchor, const std::string& message) {
    Msg_Dialog_Show(Confirm, message, anchor, Place_Above_Right_Aligned, Ok);
}

// One kind of update as it is offered.
struct Offer {
    // wanted comes from the check, question is asked first, step runs the worker and returns
    // whether it succeeded, and done is told only after a success.
    bool wanted;
    const char* question;
    std::function<bool()> step;
    const char* done;
};

}  // namespace

std::optional<DateTime> Zip_Edition_Date(const std::string& version) {
    std::optional<DateTime> t = platform::clock::parse(version);
    // A text that fails as a date and time is tried again with midnight appended.
    if (!t) t = platform::clock::parse(version + " 00:00:00");  // a date alone
    return t;
}

DateTime Zip_Dictionary_Version() {
    std::string text;
    try {
        platform::db::Database& zip = Zip_Db();
        bool found = false;
        // Only the first row by rowid is read; found tells an empty table apart from an empty
        // Version text.
        for (const platform::db::Row& row : zip.query("SELECT Version FROM VER ORDER BY rowid LIMIT 1")) {
            text = row.text("Version");
            found = true;
        }
        if (!found) {
            platform::log::write("online", "live update: VER of Zip.mdb has no row, any archive counts as newer");
            return Oldest;
        }
    } catch (const platform::db::DbError& e) {
        // The dictionary an update has to mend: it must not stand in the way.
        platform::log::write("online", std::string("live update: the edition of Zip.mdb cannot be read, any "
                                                   "archive counts as newer: ") +
                                           e.what());
        return Oldest;
    }
    const std::optional<DateTime> t = Zip_Edition_Date(text);
    // A stamp ahead of the clock (an older version took listing dates hours
    // ahead into VER) would hold back every archive dated before it.
    if (t && !is_newer(*t, platform::clock::now())) return *t;
    platform::log::write("online", "live update: the edition \"" + text +
                                       "\" of Zip.mdb is no date or lies ahead of the clock, any archive counts "
                                       "as newer");
    // Returned for a stamp that is not a date or lies ahead; as Oldest, it lets any archive date
    // count as newer.
    return Oldest;
}

Live_Update_Found Live_Update_Classify(const std::vector<net::FtpEntry>& entries, const DateTime& now,
                                       const DateTime& zip_version) {
    Live_Update_Found found;
    for (const net::FtpEntry& entry : entries) classify(entry, now, zip_version, found);
    return found;
}

Live_Update_Found Live_Update_Check(net::FtpClient& ftp, const DateTime& zip_version) {
    Connect_Update_Account(ftp, 0);
    ftp.change_folder("/");
    const std::vector<net::FtpEntry> entries = ftp.listing();
    // The connection is closed before classifying, so classify runs off-line with the time taken
    // here.
    ftp.quit();
    return Live_Update_Classify(entries, platform::clock::now(), zip_version);
}

void Live_Update_Run(QWidget& screen) {
    QWidget* anchor = Settings_Anchor(screen, "S5");
    // Nothing happens when the server is not ready or when the user declines to connect.
    if (!Update_Server_Ready(anchor)) return;
    if (!Msg_Dialog_Yes("ｲﾝﾀｰﾈｯﾄ接続確認", "開発元会社のサーバに接続して更新情報を取得します。", anchor, Yes_Is::Safe,
                        Place_Above_Right_Aligned))
        return;

    // Read before connecting; a DbError here yields Oldest instead of stopping the update.
    const DateTime zip_version = Zip_Dictionary_Version();
    net::FtpClient ftp;
    Live_Update_Found found;
    try {
        found = Live_Update_Check(ftp, zip_version);
    } catch (const net::FtpError& e) {
        Ftp_Error_Report(ftp, e.number(), e.what(), anchor);
        return;
    }
    if (!found.any()) {
        tell(anchor, "更新対象はありませんでした。");
        return;
    }

    // The array fixes the order of the questions; the lambdas capture found, screen and anchor by
    // reference, and all of them outlive the loop.
    const Offer offers[] = {
        {found.postal, "郵便番号ﾃﾞｰﾀの最新版がｻｰﾊﾞにあります。更新しますか？\r\n\r\n処理に数分掛かることがあります。",
         [&] { return Zip_Dict_Update(screen, found.zip_listing_date); }, "郵便番号辞書を最新版に更新しました。"},
        {found.program, "Orvaneの最新版がｻｰﾊﾞにあります。更新しますか？", [&] { return Program_Update(anchor); },
         "最新版にはＰＣ再起動後入替わります。"},
        {found.related, "Orvane関連の最新ﾌﾟﾛｸﾞﾗﾑがｻｰﾊﾞにあります。更新しますか？",
         [&] { return Related_Programs_Update(found.Update_Programs, anchor); },
         "Orvane関連のﾌﾟﾛｸﾞﾗﾑを最新版に更新しました。"},
        {found.forms, "Orvaneの最新帳票がｻｰﾊﾞにあります。更新しますか？",
         [&] { return Forms_Update(found.Update_Forms, anchor); }, "Orvaneの帳票を最新版に更新しました。"},
        {found.databases, "Orvane関連の最新ﾃﾞｰﾀﾍﾞｰｽがｻｰﾊﾞにあります。更新しますか？",
         [&] { return Databases_Update(found.Update_Dbs, anchor); }, "Orvane関連のﾃﾞｰﾀﾍﾞｰｽを最新版に更新しました。"},
    };
    for (const Offer& offer : offers) {
        // Each kind is asked and run on its own, so declining one kind or a failed step moves on
        // to the next.
        if (!offer.wanted || !ask(anchor, offer.question)) continue;
        // A worker that failed has said so; "updated" would not be true.
        if (offer.step()) tell(anchor, offer.done);
    }
}

}  // namespace orvane
