#pragma once
// A program folder for the relay tests: the installation's database files,
// connected as at start-up, the shop's relay login and tax settings, and,
// when a test starts it, the relay site played by Python's XML-RPC server
// over TLS on loopback with a certificate made for the test. Rows are put
// in and read back with the sqlite3 command-line program.

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/tests/program_fixture.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/background_process.h"
#include "testsupport/tls_certificate.h"

namespace orvane {
class B_Slip_Main;
}

namespace relay_test {

namespace fs = std::filesystem;

// The shop's relay login, with every character that must be escaped.
inline constexpr const char* User_Id = "shop<&>'\"1";
inline constexpr const char* Password = "p&ss<w>rd";
inline constexpr const char* Member_Code = "01234";
inline constexpr const char* Site_Host = "relay.test";

class RelayTest : public program_fixture::ProgramFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    fs::path data_mdb() const { return pf / "DataBase" / "DATA.mdb"; }
    fs::path old_mdb() const { return pf / "DataBase" / "OldDATA.mdb"; }
    fs::path temp_mdb() const { return pf / "DataBase" / "Temp.Mdb"; }
    fs::path jftd_folder() const { return pf / "JFTD"; }

    // Scripts and queries run by the sqlite3 program, the program's own
    // connections closed first. Rows come one a line, columns joined by "|".
    std::string data_sql(const std::string& script);
    std::string old_sql(const std::string& script);
    std::string temp_sql(const std::string& script);

    // A relay slip (kind 1, its own group) delivered on `htdate`, with a
    // goods line of `kin` yen; `extra` adds "COLUMN = value" assignments.
    void add_relay_slip(std::int64_t dno, const std::string& htdate, std::int64_t kin, const std::string& extra = {},
                        const fs::path& db = {});

    // The sales-slip entry screen shown, with a relay slip of `kind` that
    // passes the checks typed in (the relay client installed).
    orvane::B_Slip_Main& relay_slip_typed(const std::string& kind);

    // Starts the relay site with one reply per request (see relay_peer.py)
    // and points the program at it.
    void start_site(const std::vector<std::string>& replies);
    // What the site recorded of request n (0 first).
    std::map<std::string, std::string> site_record(int n) const;
    fs::path site_body(int n) const { return site_dir.path() / ("body-" + std::to_string(n) + ".xml"); }
    bool site_got(int n) const { return fs::exists(site_dir.path() / ("record-" + std::to_string(n) + ".txt")); }
    void release_site() const;

    // Another terminal on the same DATA.mdb: a forked process with a
    // program folder of its own (Temp.Mdb and JFTD folder), on the day after
    // this one's. `work` runs there; its result is the process's exit
    // status (101 when it threw). `other_terminal` returns once the process
    // has ended; `other_terminal_starts` at once, with the process id that
    // `other_terminal_ended` waits for.
    int other_terminal(const std::function<int()>& work);
    pid_t other_terminal_starts(const std::function<int()>& work);
    static int other_terminal_ended(pid_t terminal);
    // There, group n sent as the slip screens send it (the work table built,
    // then the send without its windows), the shop answering yes when asked
    // about slips another send holds; the exit status is the send's
    // outcome (100: nothing to send).
    int other_terminal_sends(std::int64_t n);
    static int send_group_here(std::int64_t n);

    // The matrix card answered with `answer` (cells drawn are kept).
    void answer_card(platform::forms::DialogScript& script, const std::string& answer = "07");
    // A message box answered with `result`, its text and title kept.
    void answer_box(platform::forms::DialogScript& script,
                    platform::forms::MsgResult result = platform::forms::MsgResult::Ok);

    std::vector<int> cards;  // the marked cell of each card shown

    testsupport::TempDir other{"other-terminal"};

    testsupport::TempDir site_dir{"relay-site"};
    testsupport::TlsCertificate cert;
    std::optional<testsupport::BackgroundProcess> site;
    testsupport::ScopedEnv no_proxy{"https_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_upper{"HTTPS_PROXY", std::nullopt};
    testsupport::ScopedEnv no_all_proxy{"ALL_PROXY", std::nullopt};
};

// The shop at the counter: every dialog of a send taken as it comes. The
// matrix card is answered, a question of the slip screens ("確認") gets
// `answer` (1 はい, 2 いいえ) and its text is kept, a message box is
// acknowledged (the script keeps its title and text).
struct Shop {
    int answer = 2;
    std::vector<std::string> questions;

    void at(platform::forms::DialogScript& script, int dialogs = 8);
};

// A recorded value with its escapes undone.
std::string unescaped(const std::string& value);

// The lines of a text.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace relay_test
