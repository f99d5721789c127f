/*
 * Implements the relay test fixture and its helpers. SetUp connects the program to its database
 * files and gives the global system record the shop's tax and relay login. The SQL helpers and
 * add_relay_slip close the program's connections before the sqlite3 tool touches a file.
 * start_site launches relay_peer.py and points the program at it; site_record and release_site
 * then read and steer that process through files in its folder. The other-terminal helpers fork a
 * child with its own Temp.Mdb, JFTD folder and clock. The dialog helpers queue answers on a
 * DialogScript in the order the dialogs will appear.
 */
#include "app/relay/tests/relay_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/date_routines.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/hachu_send.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/relay_menu.h"
#include "app/relay/relay_site.h"
#include "app/relay/relay_slip_view.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/slip_services.h"
#include "platform/clock/clock.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/simulate.h"

namespace relay_test {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

// The global record is reset first so no value from an earlier test survives. Only tax, tax kind,
// member code and login are then set. A failed ASSERT_TRUE returns from SetUp before the record is
// touched.
void RelayTest::SetUp() {
    ProgramFolder::SetUp();
    ASSERT_TRUE(DB_Connect());
    System_Rec = System_Record{};
    System_Rec.Tax = 0.05;
    System_Rec.Taxkbn = 0;
    System_Rec.MECD = Member_Code;
    System_Rec.JUid = User_Id;
    System_Rec.JPass = Password;
    Color_Table_Init();
}

// The site override, the slip-view hook and the installed slip services are globals, so they are
// put back before the folder goes; the next test then starts from the defaults.
void RelayTest::TearDown() {
    Set_Relay_Site({});
    Set_Relay_Slip_View({});
    Installed_Slip_Services() = Slip_Services{};
    ProgramFolder::TearDown();
}

std::string RelayTest::data_sql(const std::string& script) {
    // The program's own handles are closed first so the separate sqlite3 process works on files
    // the program no longer holds open.
    Close_Databases();
    return sql(data_mdb(), script);
}

std::string RelayTest::old_sql(const std::string& script) {
    Close_Databases();
    return sql(old_mdb(), script);
}

std::string RelayTest::temp_sql(const std::string& script) {
    Close_Databases();
    return sql(temp_mdb(), script);
}

// UCHINO is set equal to DNO. The goods line copies kin as both slip subtotal and line amount. For
// example, add_relay_slip(5002, "2010-01-12", 4000) inserts (5002, 1, 5002, '2010-01-12', 4000)
// and the line (5002, 1, 1, 4000, 1).
void RelayTest::add_relay_slip(std::int64_t dno, const std::string& htdate, std::int64_t kin, const std::string& extra,
                               const fs::path& db) {
    const std::string n = std::to_string(dno);
    std::string script = "INSERT INTO T_URIAGE (DNO, URKBN, UCHINO, HTDATE, SHOKEI) VALUES (" + n + ", 1, " + n +
                         ", '" + htdate + "', " + std::to_string(kin) + ");";
    // Extra runs as an UPDATE after the INSERT, so it can set columns the INSERT leaves out and
    // also override ones it sets, as URKBN = 0 does in the tests.
    if (!extra.empty()) script += "UPDATE T_URIAGE SET " + extra + " WHERE DNO = " + n + ";";
    script +=
        "INSERT INTO T_URIAGES (DNO, EDA, SU, KIN, TANI) VALUES (" + n + ", 1, 1, " + std::to_string(kin) + ", 1);";
    Close_Databases();
    // An empty path means DATA.mdb; tests pass old_mdb() to place a slip in the archive.
    sql(db.empty() ? data_mdb() : db, script);
}

B_Slip_Main& RelayTest::relay_slip_typed(const std::string& kind) {
    // Installed before the screen opens, so the slip screen's send and selection are the relay
    // client's.
    Relay_Menu_Install();
    B_Slip_Main& slip = B_Slip_Main_Show();
    EXPECT_TRUE(sim::wait_active(&slip));
    settle();
    // A negative index looks the control up by name alone, otherwise as an indexed element. The
    // ASSERT_NE returns only from this lambda, so a missing control fails the test but later fills
    // still run.
    const auto fill = [&slip](std::string_view name, const std::string& text, int index = -1) {
        QWidget* field = index < 0 ? slip.control(name) : slip.control(name, index);
        ASSERT_NE(field, nullptr) << name;
        pf::set_control_text(field, text);
    };
    fill("In_DENKBN", kind);
    fill("In_HTDATE", "20", 2);
    fill("In_TDNAME", "山田花子");
    fill("In_TDZIP", "060-0001");
    fill("In_TDADDR", "札幌市北区1-1");
    fill("In_CNNAME", "鈴木一郎");
    fill("In_HINSHU", "1");
    fill("In_YOTO", "1");
    fill("In_HINMEI", "アレンジメント");
    fill("In_JSU", "1");
    fill("In_JTANI", "1");
    fill("In_JKIN", "5,250");
    fill("In_JTOTAL", "5,250");
    return slip;
}

void RelayTest::start_site(const std::vector<std::string>& replies) {
    // The certificate is made for Site_Host, so the TLS name check passes although the connection
    // goes to loopback.
    cert = testsupport::make_self_signed_certificate(site_dir.path(), Site_Host);
    // relay_peer.py takes, in order: its folder, certificate, key and the request file; the
    // replies follow, one per expected request.
    std::vector<std::string> args{site_dir.path().string(), cert.certificate.string(), cert.key.string(),
                                  (jftd_folder() / "hachu.xml").string()};
    args.insert(args.end(), replies.begin(), replies.end());
    site.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "relay_peer.py", args),
                 site_dir / "site.log");
    const fs::path port_file = site_dir / "port";
    // The wait ends early if the peer dies. The second assertion then tells the two apart and
    // shows the peer's log.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(port_file) || site->ended(); }));
    ASSERT_TRUE(fs::exists(port_file)) << testsupport::read_file(site_dir / "site.log");
    Relay_Site s;
    s.host = Site_Host;
    s.port = std::stoi(testsupport::read_file(port_file));
    s.address = "127.0.0.1";
    s.ca_file = cert.certificate.string();
    s.timeout = testsupport::kPatience;
    Set_Relay_Site(s);
}

// Request n's record is read as key=value lines. A missing file gives an empty map, and lines
// without '=' are skipped. The split is at the first '=', so values may contain '='. A repeated
// key keeps its last value.
std::map<std::string, std::string> RelayTest::site_record(int n) const {
    std::map<std::string, std::string> record;
    const fs::path file = site_dir / ("record-" + std::to_string(n) + ".txt");
    if (!fs::exists(file)) return record;
    for (const std::string& line : lines_of(testsupport::read_file(file))) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) record[line.substr(0, eq)] = unescaped(line.substr(eq + 1));
    }
    return record;
}

// An empty file named release in the site's folder; the sending-notice test writes it once it has
// seen the notice, and the held reply then goes out.
void RelayTest::release_site() const { testsupport::write_file(site_dir / "release", ""); }

pid_t RelayTest::other_terminal_starts(const std::function<int()>& work) {
    // Closed before copying and forking, so the child does not inherit the parent's open
    // connections.
    Close_Databases();
    // The copy and the JFTD folder are made only on the first call; later calls in the same test
    // reuse the other terminal's Temp.Mdb as it was left.
    if (!fs::exists(other.path() / "Temp.Mdb")) {
        fs::copy_file(temp_mdb(), other.path() / "Temp.Mdb");
        fs::create_directories(other.path() / "JFTD");
    }
    const pid_t child = fork();
    if (child == 0) {
        int status = 101;
        try {
            // These globals change only in the child process; the parent keeps its own folder and
            // clock.
            Temp_Mdb_Path = (other.path() / "Temp.Mdb").string();
            Jftd_Folder = (other.path() / "JFTD").string();
            platform::clock::set_now(platform::clock::DateTime{2010, 1, 16, 9, 0, 0});
            // Status stays 101 when work throws, since the catch swallows everything.
            status = work();
        } catch (...) {}
        // _exit skips static destructors and atexit handlers, so the child does not run the test
        // framework's shutdown or write to shared state on its way out.
        _exit(status);
    }
    return child;
}

int RelayTest::other_terminal_ended(pid_t terminal) {
    int status = -1;
    // A pid of -1 from a failed fork is not waited for. The status stays -1, WIFEXITED is false
    // and -1 is returned, as it is for a child killed by a signal. Only the low 8 bits of a normal
    // exit status survive.
    if (terminal > 0) waitpid(terminal, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RelayTest::other_terminal(const std::function<int()>& work) {
    return other_terminal_ended(other_terminal_starts(work));
}

int RelayTest::send_group_here(std::int64_t n) {
    // The work table is built as the slip screens build it; nothing chosen gives 100.
    if (!JFTD_Hachu_Upload_Select(n)) return 100;
    Hachu_Send_Job job;
    job.request_file = fs::path(Jftd_Folder) / "hachu.xml";
    job.login = {User_Id, Password, 11, 7};
    job.chosen = Hachu_Chosen_Slips(Temp_Db());
    job.site = Relay_Site_In_Use();
    job.today = Today();
    // Posted callbacks run at once, since the child has no event loop to deliver them later.
    const auto at_once = [](const std::function<void()>& post) { post(); };
    Hachu_Send_Result sent = Hachu_Send_Run(Data_Db(), job, at_once);
    // Answering yes to every held slip: each held slip's rows are marked for resending and the
    // send runs again, until the outcome is no longer Held.
    while (sent.outcome == Hachu_Outcome::Held) {
        for (const Hachu_Held& held : sent.decided.held) job.answers.resend[held.dno] = held.record.rows;
        sent = Hachu_Send_Run(Data_Db(), job, at_once);
    }
    return static_cast<int>(sent.outcome);
}

int RelayTest::other_terminal_sends(std::int64_t n) {
    return other_terminal([n] { return send_group_here(n); });
}

void RelayTest::answer_card(pf::DialogScript& script, const std::string& answer) {
    // One queued action, taken by the next dialog shown. The ASSERT_NE returns only from this
    // lambda when the dialog is not the card.
    script.act([this, answer](QWidget& dialog) {
        auto* card = qobject_cast<F_JFTD_Ansho*>(&dialog);
        ASSERT_NE(card, nullptr) << dialog.objectName().toStdString();
        // The drawn cell is recorded before the answer, so cards keeps one entry per card the test
        // met.
        cards.push_back(card->Ansho_Cell());
        card->iAnsho->Set_Text(answer);
        pf::click_control(dialog, "B1");
    });
}

void RelayTest::answer_box(pf::DialogScript& script, pf::MsgResult result) { script.answer(result); }

// Queues `dialogs` actions, each of which handles whatever dialog comes next; any actions not used
// by the send are left over.
void Shop::at(pf::DialogScript& script, int dialogs) {
    for (int i = 0; i < dialogs; ++i)
        script.act([this](QWidget& dialog) {
            if (auto* card = qobject_cast<F_JFTD_Ansho*>(&dialog)) {
                card->iAnsho->Set_Text("07");
                pf::click_control(dialog, "B1");
            } else if (QWidget* text = pf::find_control(&dialog, "lblMessageCaption")) {
                questions.push_back(pf::control_text(text));
                // Answer 1 presses cmdButtons(0) and 2 presses cmdButtons(1), the buttons being
                // numbered from 0.
                pf::click_control(dialog, "cmdButtons(" + std::to_string(answer - 1) + ")");
            } else if (!pf::click_button_with_text(dialog, "OK")) {
                pf::click_button_with_text(dialog, "いいえ");
            }
        });
}

// A backslash followed by n, r or t gives that control character; followed by anything else it
// gives that character itself, so "\\\\" becomes one backslash. For example "a\\nb" becomes a,
// line break, b. A lone backslash at the end is kept.
std::string unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline splits at '\n' and yields no empty line after a final newline, so sqlite3's "a\nb\n"
    // gives two lines and "" gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace relay_test
