#pragma once
// The maker's update server: one host and port, one password, an update
// account (everything but the support transfer) and a support account; the
// folders and file names each transfer uses and the local file it reads or
// writes.
//
// The shop's installation names the server in the registry, key
// HKEY_CURRENT_USER\Software\Nadrel\Orvanis100\UpdateServer, string values
// Host, Port, UpdateUser, SupportUser, Password, SupportTls ("required" or
// "off") and CaFile; a value left out keeps the default below. Without a
// Host the installation has no update server: nothing asks the placeholder.

#include <optional>
#include <string>

#include "platform/net/ftp.h"

class QWidget;

namespace orvane {

struct UpdateServer {
    std::string host = "update.orvane.jp";
    long port = 21;
    std::string update_user = "orvupdate";
    std::string support_user = "orvsupport";
    std::string password = "Fl0wer-Upd8";
    // The support account carries the shop's databases: only over TLS,
    // which the maker's server offers, with its certificate checked against
    // the trusted authorities (a file of them, or the system's when empty).
    platform::net::FtpClient::Tls support_tls = platform::net::FtpClient::Tls::Required;
    std::string ca_file;
};

inline constexpr const char* Update_Server_Key = "HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100\\UpdateServer";

// The server as the registry names it; nothing without a Host value.
// A Port or SupportTls that cannot be read keeps its default (and is logged).
std::optional<UpdateServer> Update_Server_Setting();

// The server every transfer uses: the one a test set, else the registry's,
// else the defaults.
UpdateServer update_server();
// Tests point the program at a server of their own; clearing goes back to
// the registry's.
void set_update_server(const UpdateServer& server);
void clear_update_server();

// Whether an update server is set up: a test's, or a Host in the registry.
bool Update_Server_Configured();

// The message of the online functions while no update server is set up.
inline constexpr const char* No_Update_Server_Text = "開発元のサーバが設定されていないため、この機能は使えません。";

// False, after telling the user beside `anchor` (placement 28, just above
// with right edges aligned, unless told otherwise), when no update server
// is set up; the online buttons ask this first.
bool Update_Server_Ready(QWidget* anchor, int placement = 28);

// Aborts whatever `ftp` was doing, sets its mode (0 listings and the user
// file, 1 files byte for byte) and connects with the update account.
void Connect_Update_Account(platform::net::FtpClient& ftp, long mode);

// Aborts whatever `ftp` was doing and connects with the support account:
// files byte for byte, over TLS as the server's settings say, a silent
// server given up after ten seconds.
void Connect_Support_Account(platform::net::FtpClient& ftp);

// What an entry of "/" is to the live update, by its name in any case.
enum class UpdateFileKind {
    None,             // anything else: text files, folders such as News
    Postal_Archive,   // ken_all.lzh
    Main_Program,     // orvane.exe
    Related_Program,  // another name ending in exe
    Form_File,        // a name ending in fvf
    Database,         // a name ending in mdb, but not data.mdb or olddata.mdb
};
UpdateFileKind update_file_kind(const std::string& name, bool folder = false);

// Server paths.
inline constexpr const char* News_Path = "/News/News.txt";
inline constexpr const char* Member_List_Path = "/member.csv";
inline constexpr const char* Postal_Archive_Path = "/ken_all.lzh";
inline constexpr const char* Main_Program_Path = "/Orvane.exe";
// "/News/<major>_<minor>_<revision>.txt".
std::string version_notes_path(int major, int minor, int revision);
// "/User/<member code>.txt".
std::string user_information_path(const std::string& member_code);
// "/Upload/data<code>.mdb" or "/Upload/olddata<code>.mdb"; "/Download/..." likewise.
std::string support_upload_path(bool old_data, const std::string& member_code);
std::string support_download_path(bool old_data, const std::string& member_code);

// Local files (folders without a trailing separator).
// The file of a listed update file in the temporary folder, in the case
// the listing gives, before it is moved into place.
std::string update_temp_file(const std::string& temp_folder, const std::string& listed_name);
// Where a listed update file goes at last: the program folder (related
// programs), its Folivra/Format (forms) or its DataBase (databases); empty
// for the others, which stay where they were fetched (the main program
// waits in the temporary folder for the next start).
std::string update_final_file(const std::string& program_folder, const std::string& listed_name);
// The postal archive in the root of the program's drive ("/" here).
std::string postal_archive_file(const std::string& drive_root);

}  // namespace orvane
