// The live update against the maker's server played by pyftpdlib on
// loopback: which kinds are offered and in which order, what each worker
// puts in place (compared byte for byte with cmp), the dictionary rebuilt
// from an archive made with jlha and compared with a reference conversion
// in Python, the next-logon entry checked with desktop-file-validate, and
// transfers that fail half-way.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/core/data/db_upgrade.h"
#include "app/core/program/app_path.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/tests/question_answers.h"
#include "app/online/database_install.h"
#include "app/online/ftp_error_report.h"
#include "app/online/listing_rules.h"
#include "app/online/live_update.h"
#include "app/online/member_list_download.h"
#include "app/online/schema_copy.h"
#include "app/online/support_transfer.h"
#include "app/online/tests/copy_steps.h"
#include "app/online/tests/online_fixture.h"
#include "app/online/tests/sample_files.h"
#include "app/online/update_server.h"
#include "app/online/update_workers.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "platform/registry/registry.h"
#include "testsupport/killed_at_step.h"

namespace {

using namespace online_test;
using namespace orvane;

// The program's clock stands at 2010-01-15 10:00 (the fixture's); the
// server's files are of December 2009.
constexpr DateTime Served{2009, 12, 1, 9, 30, 0};
constexpr DateTime Older{2009, 6, 1, 8, 0, 0};
constexpr DateTime Newer{2009, 12, 31, 8, 0, 0};

const std::string Connect_Question = "開発元会社のサーバに接続して更新情報を取得します。";
const std::string Postal_Question =
    "郵便番号ﾃﾞｰﾀの最新版がｻｰﾊﾞにあります。更新しますか？処理に数分掛かることがあります。";
const std::string Program_Question = "Orvaneの最新版がｻｰﾊﾞにあります。更新しますか？";
const std::string Related_Question = "Orvane関連の最新ﾌﾟﾛｸﾞﾗﾑがｻｰﾊﾞにあります。更新しますか？";
const std::string Forms_Question = "Orvaneの最新帳票がｻｰﾊﾞにあります。更新しますか？";
const std::string Databases_Question = "Orvane関連の最新ﾃﾞｰﾀﾍﾞｰｽがｻｰﾊﾞにあります。更新しますか？";
const std::string Postal_Done = "郵便番号辞書を最新版に更新しました。";
const std::string Program_Done = "最新版にはＰＣ再起動後入替わります。";
const std::string Related_Done = "Orvane関連のﾌﾟﾛｸﾞﾗﾑを最新版に更新しました。";
const std::string Forms_Done = "Orvaneの帳票を最新版に更新しました。";
const std::string Databases_Done = "Orvane関連のﾃﾞｰﾀﾍﾞｰｽを最新版に更新しました。";

class LiveUpdate : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fs::create_directories(server_root / "News");
        format = fs::path(Format_Folder);
    }

    // A file on the server with its listing date.
    void serve(const std::string& name, const std::string& bytes, const DateTime& date = Served) {
        testsupport::write_file(server_root / name, bytes);
        set_written(server_root / name, date);
    }

    // The server holds this one file and nothing else.
    void serve_only(const std::string& name, const std::string& bytes) {
        for (const auto& entry : fs::directory_iterator(server_root))
            if (entry.is_regular_file()) fs::remove(entry.path());
        serve(name, bytes);
    }

    // A local file with its last-written time.
    static void local(const fs::path& file, const std::string& bytes, const DateTime& date) {
        fs::create_directories(file.parent_path());
        testsupport::write_file(file, bytes);
        set_written(file, date);
    }

    // ken_all.lzh on the server: the sample KEN_ALL.CSV in code page 932
    // with CR LF, packed by jlha. Returns the CSV as served.
    fs::path serve_postal_archive() {
        const fs::path work = root.path() / "archive";
        fs::create_directories(work);
        const fs::path csv = work / "KEN_ALL.CSV";
        const auto encoded = testsupport::run_python(
            "import sys\n"
            "text = open(sys.argv[1], encoding='utf-8').read().replace('\\n', '\\r\\n')\n"
            "open(sys.argv[2], 'wb').write(text.encode('cp932'))\n",
            {(fs::path(ORVANE_TEST_DATA) / "data" / "ken_all_sample.csv").string(), csv.string()});
        EXPECT_EQ(encoded.exit_code, 0) << encoded.out;
        const auto packed =
            testsupport::run({"/bin/sh", "-c", "cd \"$1\" && jlha a ken_all.lzh KEN_ALL.CSV", "sh", work.string()});
        EXPECT_EQ(packed.exit_code, 0) << packed.out;
        fs::copy_file(work / "ken_all.lzh", server_root / "ken_all.lzh");
        set_written(server_root / "ken_all.lzh", Served);
        return csv;
    }

    static bool same_bytes(const fs::path& a, const fs::path& b) {
        return testsupport::run({"cmp", a.string(), b.string()}).exit_code == 0;
    }

    std::string zip_rows() const { return zip_rows_of(Zip_Mdb_Path); }
    static std::string zip_rows_of(const fs::path& file) {
        return sql(file, "SELECT Id, ZIP, KEN, SHI, MACHI, ADDR, S, M, K FROM M_ZIP ORDER BY Id;");
    }

    void run_live_update() {
        Live_Update_Run(*screen);
        settle();
    }

    fs::path format;
};

TEST_F(LiveUpdate, EveryKindIsOfferedInItsOrderAndPutInPlace) {
    const fs::path csv = serve_postal_archive();
    serve("Orvane.exe", program_bytes("true"));
    serve("Tool.exe", program_bytes("false"));              // missing locally
    serve("Old.EXE", "older than the local one");           // local is newer
    serve("Slip.FVF", form_bytes(root.path(), "伝票"));     // missing locally
    serve("Label.fvf", form_bytes(root.path(), "ラベル"));  // local is older
    serve("DATA.MDB", "never offered");
    serve("readme.txt", "ignored");
    local(pf / "Orvane", "installed program", Older);
    local(pf / "Old.exe", "kept", Newer);
    local(format / "Label.fvf", "old form", Older);
    // A database never installed is offered; a real one, as it is checked before it is installed.
    write_database(server_root / "JFTD.mdb", schema::DatabaseFile::Jftd);
    sql(server_root / "JFTD.mdb", "INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) VALUES ('1234', '花の店');");
    set_written(server_root / "JFTD.mdb", Served);
    sql(Zip_Mdb_Path,
        "INSERT INTO M_JIGYOSHO (ZIP, ADDR, NAME) VALUES ('100-8111', '東京都千代田区千代田１－１', '宮内庁');");
    start_server();

    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();

    EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Postal_Question, Postal_Done, Program_Question,
                                                      Program_Done, Related_Question, Related_Done, Forms_Question,
                                                      Forms_Done, Databases_Question, Databases_Done}));
    for (const Seen& s : seen) EXPECT_TRUE(s.title == "確認" || s.title == "ｲﾝﾀｰﾈｯﾄ接続確認") << s.title;

    // The main program waits in Temp for the updater shell; the installed one is untouched.
    EXPECT_TRUE(same_bytes(server_root / "Orvane.exe", pf / "Temp" / "Orvane"));
    EXPECT_EQ(testsupport::read_file(pf / "Orvane"), "installed program");
    EXPECT_TRUE(same_bytes(server_root / "Tool.exe", pf / "Tool.exe"));
    EXPECT_NE(fs::status(pf / "Tool.exe").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(testsupport::read_file(pf / "Old.exe"), "kept");
    EXPECT_TRUE(same_bytes(server_root / "Slip.FVF", format / "Slip.FVF"));
    EXPECT_TRUE(same_bytes(server_root / "Label.fvf", format / "Label.fvf"));
    Close_Databases();
    EXPECT_EQ(sql(Jftd_Mdb_Path, "SELECT 会員店コード, 会員店名 FROM M_JFTD_MEIBO;"), "1234|花の店\n");
    EXPECT_FALSE(fs::exists(pf / "DataBase" / "DATA.MDB"));
    EXPECT_EQ(GetAppPath("jftd.mdb"), "2010-01-15 10:00:00") << "the time of the installation";
    for (const char* fetched :
         {"Tool.exe", "Slip.FVF", "JFTD.mdb", "JFTD.mdb-copy", "ken_all.lzh", "KEN_ALL.CSV", "Zip.mdb"})
        EXPECT_FALSE(fs::exists(pf / "Temp" / fetched)) << fetched << " is left in Temp";

    // The next-logon entry names the shell in the program folder and is a valid entry.
    const fs::path entry = Run_Once_Entry();
    ASSERT_TRUE(fs::exists(entry));
    const auto valid = testsupport::run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(valid.exit_code, 0) << valid.out;
    EXPECT_NE(testsupport::read_file(entry).find((pf / "OrvaneShell").string()), std::string::npos);

    // The dictionary: rows as the reference conversion makes them, the
    // archive's date in VER, the large offices kept, the file sound.
    const auto reference = testsupport::run(
        {"/usr/bin/python3", (fs::path(ORVANE_TEST_DATA) / "ken_all_reference.py").string(), csv.string()});
    ASSERT_EQ(reference.exit_code, 0);
    EXPECT_EQ(zip_rows(), reference.out);
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Version FROM VER;"), "2009-12-01 09:30:00\n");
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT NAME FROM M_JIGYOSHO;"), "宮内庁\n");
    EXPECT_EQ(sql(Zip_Mdb_Path, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'M_ZIP';"),
              "3\n");
}

TEST_F(LiveUpdate, TheDictionaryOfTheArchivesDateAndNothingElseIsNotOffered) {
    serve_postal_archive();
    sql(Zip_Mdb_Path, "UPDATE VER SET Version = '2009-12-01 09:30:00';");
    serve("Tool.exe", "same age", Older);
    local(pf / "Tool.exe", "local", Older);
    serve("News/News.txt", "not an update file");
    start_server();

    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, "更新対象はありませんでした。"}));
}

TEST_F(LiveUpdate, NoAtEachOfferGoesOnToTheNextAndChangesNothing) {
    serve_postal_archive();
    serve("Slip.FVF", "new form");
    serve("Tool.exe", "new related program");
    start_server();
    const std::string before = zip_rows();

    pf::DialogScript script;
    answer_all(script, [](const std::string& text) { return text == Connect_Question ? "はい" : "いいえ"; });
    run_live_update();
    EXPECT_EQ(seen_texts(),
              (std::vector<std::string>{Connect_Question, Postal_Question, Related_Question, Forms_Question}));
    EXPECT_FALSE(fs::exists(format / "Slip.FVF"));
    EXPECT_FALSE(fs::exists(pf / "Tool.exe"));
    EXPECT_EQ(zip_rows(), before);
}

// The question before connecting and an offer, closed: nothing is fetched
// or put in place, and nothing more is asked.
TEST_F(LiveUpdate, ClosingTheConnectOrAnOfferQuestionFetchesNothing) {
    serve_only("Slip.FVF", "new form");
    start_server();
    const auto held = [this] { return std::string(fs::exists(format / "Slip.FVF") ? "form put in place" : "none"); };
    const auto connected = [](pf::DialogScript& script) {
        script.act([](QWidget& question) { pf::click_control(question, "cmdButtons(0)"); });
    };
    using question_test::Question;
    question_test::expect_every_question_stops({
        Question{"S5 (connect)", "ｲﾝﾀｰﾈｯﾄ接続確認", false, {}, [this] { run_live_update(); }, held},
        Question{"S5 (the forms offered)", "確認", false, connected, [this] { run_live_update(); }, held},
    });
}

// A dictionary whose VER lost its row (as a bad file once put in place)
// holds nothing back: the archive that mends it is offered, and so are the
// other files.
TEST_F(LiveUpdate, ADictionaryWithoutEditionIsOfferedWithTheOtherFiles) {
    sql(Zip_Mdb_Path, "DELETE FROM VER;");
    serve_postal_archive();
    serve("Slip.FVF", form_bytes(root.path(), "伝票"));
    start_server();
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    EXPECT_EQ(seen_texts(),
              (std::vector<std::string>{Connect_Question, Postal_Question, Postal_Done, Forms_Question, Forms_Done}));
    Close_Databases();
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Version FROM VER;"), "2009-12-01 09:30:00\n");
}

// A database file's registry value holds its installation: with it the
// dates count; without it the file is offered however new the local copy.
// The file compared is the one the program opens (Zip.mdb in its work
// folder), and that is the file replaced.
TEST_F(LiveUpdate, DatabasesAreComparedAndReplacedWhereTheProgramKeepsThem) {
    write_database(server_root / "ZIP.MDB", schema::DatabaseFile::Zip);
    sql(server_root / "ZIP.MDB",
        "UPDATE VER SET Version = '2009-11-11 00:00:00'; INSERT INTO M_ZIP (Id, ZIP, KEN) VALUES (7, '100-0001', "
        "'東京都');");
    set_written(server_root / "ZIP.MDB", Served);
    set_written(Zip_Mdb_Path, Newer);
    SetAppPath("2009-12-31 08:00:00", "zip.mdb");
    start_server();
    {
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();
        EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, "更新対象はありませんでした。"}));
    }
    seen.clear();
    SetAppPath("", "zip.mdb");
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Databases_Question, Databases_Done}));
    Close_Databases();
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Id, ZIP, KEN FROM M_ZIP; SELECT Version FROM VER;"),
              "7|100-0001|東京都\n2009-11-11 00:00:00\n")
        << "the file the program opens";
    EXPECT_FALSE(fs::exists(pf / "DataBase" / "ZIP.MDB")) << "no second file beside it";
}

// A line that breaks off half-way: the file in place stays as it was, the
// worker's error is shown, its "updated" message is not, and the offers
// after it are still made.
TEST_F(LiveUpdate, ATransferFailingHalfWayLeavesTheOldFileInPlace) {
    const std::string big(200000, 'n');
    serve("Label.fvf", big);
    serve("Tool.exe", program_bytes());
    local(format / "Label.fvf", "old form", Older);
    start_server({"--cut", "Label.fvf=65536"});

    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen_texts());
    EXPECT_EQ(seen[1].text, Related_Question);
    EXPECT_EQ(seen[2].text, Related_Done);
    EXPECT_EQ(seen[3].text, Forms_Question);
    EXPECT_EQ(seen[4].text.rfind("[10053]ダウンロードに失敗しました", 0), 0u) << seen[4].text;
    EXPECT_EQ(testsupport::read_file(format / "Label.fvf"), "old form");
    EXPECT_FALSE(fs::exists(pf / "Temp" / "Label.fvf"));
}

// Other computers may run the program from this folder. At every step at
// which a copy of a program or form the update puts in place stands, the
// program folder's install mark is held (another install waits) and so is
// the copy (a start anywhere leaves it alone).
TEST_F(LiveUpdate, ProgramsAndFormsGoInUnderTheFoldersInstallMarkHeld) {
    serve("Tool.exe", program_bytes("false"));
    serve("Slip.FVF", form_bytes(root.path(), "伝票"));
    start_server();
    struct Worker {
        const char* what;
        std::function<bool()> run;
    };
    const Worker workers[] = {
        {"related programs", [&] { return Related_Programs_Update({"Tool.exe"}, screen); }},
        {"forms", [&] { return Forms_Update({"Slip.FVF"}, screen); }},
    };
    pf::DialogScript script;  // a failure's box in the traced child is answered unseen
    for (const Worker& worker : workers) {
        SCOPED_TRACE(worker.what);
        Copy_Steps steps;
        const testsupport::StepOutcome run = testsupport::run_traced(
            [&] {
                if (!worker.run()) throw std::runtime_error("not updated");
            },
            [&](int) {
                steps.look({pf, format}, pf);
                return testsupport::AtStop::Go_On;
            });
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        EXPECT_EQ(run, testsupport::StepOutcome::Ended);
        steps.expect_marked_and_held();
    }
    EXPECT_TRUE(same_bytes(server_root / "Tool.exe", pf / "Tool.exe"));
    EXPECT_TRUE(same_bytes(server_root / "Slip.FVF", format / "Slip.FVF"));
}

// Listings the check cannot go by: a name with a path is passed over, a
// date that is no date and a list past its count are failures with their
// numbers; a date past now is a year earlier.
TEST_F(LiveUpdate, ListingsAreJudgedByTheRules) {
    using platform::net::FtpEntry;
    const DateTime now{2010, 1, 15, 10, 0, 0};
    const DateTime edition{2009, 6, 1, 0, 0, 0};
    const std::string december = "2009-12-01 00:00:00";
    const Live_Update_Found passed = Live_Update_Classify(
        {{"../evil.exe", 1, false, december}, {"x/Slip.fvf", 1, false, december}, {"News", 0, true, december}}, now,
        edition);
    EXPECT_FALSE(passed.any());
    EXPECT_FALSE(Live_Update_Classify({{"ken_all.lzh", 1, false, "2010-01-15 10:01:00"}}, now, edition).postal)
        << "a minute past now is a year earlier, before the edition";
    EXPECT_TRUE(Live_Update_Classify({{"KEN_ALL.LZH", 1, false, "2010-01-15 10:00:00"}}, now, edition).postal);
    EXPECT_TRUE(Live_Update_Classify({{"ken_all.lzh", 1, false, "2011-01-16 09:59:59"}}, now, edition).postal)
        << "a year earlier it is less than a day ahead: a clock a little off";

    const auto number_of = [&](const std::vector<FtpEntry>& entries) -> long {
        try {
            Live_Update_Classify(entries, now, edition);
        } catch (const platform::net::FtpError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number_of({{"Slip.fvf", 1, false, ""}}), 13);
    // Still more than a day ahead a year earlier: no date a server can rightly give.
    EXPECT_EQ(number_of({{"ken_all.lzh", 1, false, "2099-12-31 00:00:00"}}), 13);
    EXPECT_EQ(number_of({{"Slip.fvf", 1, false, "2011-01-16 10:00:01"}}), 13);
    std::vector<FtpEntry> forms;
    for (int i = 0; i <= 32767; ++i) forms.push_back({"f" + std::to_string(i) + ".fvf", 1, false, december});
    EXPECT_EQ(number_of(forms), 6);
    forms.pop_back();
    EXPECT_EQ(Live_Update_Classify(forms, now, edition).Update_Forms.size(), 32767u);
}

// An empty file on the server, or one that is no file of its kind, never
// takes the place of what is installed: the worker stops with a message
// that names the file, the kind's "updated" message is not shown, and the
// installed file, its registry value and the next-logon entry stay as
// they were.
TEST_F(LiveUpdate, AFileThatIsNotSoundIsRefusedAndNothingIsReplaced) {
    local(pf / "Orvane", program_bytes("false"), Older);
    local(format / "LabelSheet.fvf", form_bytes(root.path()), Older);
    sql(root.path() / "shaped.mdb", "CREATE TABLE M_ZIP (x); CREATE TABLE VER (y); CREATE TABLE M_JIGYOSHO (z);");
    const std::string other_columns = testsupport::read_file(root.path() / "shaped.mdb");
    write_database(root.path() / "cut.mdb", schema::DatabaseFile::Zip);
    std::string cut = testsupport::read_file(root.path() / "cut.mdb");
    cut.resize(cut.size() / 2);
    struct Case {
        const char* served;
        std::string bytes;
        fs::path installed;
        std::string question;
        std::string told;  // how the error box begins
    };
    const Case cases[] = {
        {"Zip.mdb", "", Zip_Mdb_Path, Databases_Question, "[12075]Zip.mdb はデータベースファイルではありません。"},
        {"Zip.mdb", other_columns, Zip_Mdb_Path, Databases_Question,
         "[12075]Zip.mdb の表 M_ZIP に必要な列がありません（Id、ZIP、KEN、SHI、MACHI、ADDR、S、M、K）。"},
        {"Zip.mdb", cut, Zip_Mdb_Path, Databases_Question, "[12075]Zip.mdb はデータベースとして壊れています。"},
        {"JFTD.mdb", "", Jftd_Mdb_Path, Databases_Question, "[12075]JFTD.mdb はデータベースファイルではありません。"},
        {"JFTD.mdb", "<html>error</html>", Jftd_Mdb_Path, Databases_Question,
         "[12075]JFTD.mdb はデータベースファイルではありません。"},
        {"Orvane.exe", "", pf / "Orvane", Program_Question, "[12075]Orvane は空のファイルです。"},
        {"Orvane.exe", "#!/bin/sh\n", pf / "Orvane", Program_Question,
         "[12075]Orvane は実行できるプログラムではありません。"},
        {"LabelSheet.fvf", "", format / "LabelSheet.fvf", Forms_Question,
         "[12075]LabelSheet.fvf は帳票ファイルではありません。"},
        {"Tool.exe", "", pf / "Tool.exe", Related_Question, "[12075]Tool.exe は空のファイルです。"},
    };
    local(pf / "Tool.exe", program_bytes("true"), Older);
    start_server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        serve_only(c.served, c.bytes);
        Close_Databases();
        const std::string before = testsupport::read_file(c.installed);
        seen.clear();
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();

        ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen_texts());
        EXPECT_EQ(seen[1].text, c.question);
        EXPECT_EQ(seen[2].text.rfind(c.told, 0), 0u) << seen[2].text;
        EXPECT_EQ(seen[2].text.find('/'), std::string::npos) << "no path in the box: " << seen[2].text;
        Close_Databases();
        EXPECT_EQ(testsupport::read_file(c.installed), before) << "the installed file stays";
        EXPECT_EQ(GetAppPath("zip.mdb") + GetAppPath("jftd.mdb"), "") << "no installation recorded";
        EXPECT_FALSE(fs::exists(Run_Once_Entry())) << "no updater shell for a refused program";
        EXPECT_FALSE(fs::exists(pf / "Temp" / "Orvane")) << "nothing the shell could take";
        EXPECT_TRUE(fs::is_empty(pf / "Temp")) << "the refused " << c.served << " is not kept";
    }
    EXPECT_EQ(sql(Zip_Mdb_Path, "PRAGMA integrity_check;"), "ok\n");
}

// A database from the server is never installed as it came. What does not
// fit the program's schema is refused naming the table, and the installed
// file stays; the program still starts afterwards.
TEST_F(LiveUpdate, AServedDatabaseThatDoesNotFitIsRefusedNamingTheTable) {
    const fs::path made = root.path() / "made.mdb";
    // A file of the installation's schema of `which`, then `script`.
    const auto of_schema = [&](schema::DatabaseFile which, const std::string& script) {
        write_database(made, which);
        sql(made, script);
        return testsupport::read_file(made);
    };
    std::string temp_names_only;
    for (const schema::Table* table : schema::tables::tables_of(schema::DatabaseFile::Temp))
        temp_names_only += "CREATE TABLE " + schema::quoted(table->name) + " (x);";
    fs::remove(made);
    sql(made, temp_names_only);
    const std::string temp_other_columns = testsupport::read_file(made);
    const std::string first_work_table(schema::tables::tables_of(schema::DatabaseFile::Temp)[0]->name);
    const std::string a_row = "INSERT INTO M_ZIP (Id, ZIP, KEN) VALUES (1, '100-0001', '東京都');";
    struct Case {
        const char* what;
        const char* served;
        std::string bytes;
        fs::path installed;
        std::string told;  // how the error box begins
    };
    const Case cases[] = {
        {"a dictionary without rows", "Zip.mdb", of_schema(schema::DatabaseFile::Zip, "SELECT 1;"), Zip_Mdb_Path,
         "[12075]Zip.mdb の表 M_ZIP に行がありません。"},
        {"a dictionary without edition", "Zip.mdb", of_schema(schema::DatabaseFile::Zip, a_row + "DELETE FROM VER;"),
         Zip_Mdb_Path, "[12075]Zip.mdb の表 VER に辞書の日付がありません。"},
        {"a dictionary whose edition is no date", "ZIP.MDB",
         of_schema(schema::DatabaseFile::Zip, a_row + "UPDATE VER SET Version = 'soon';"), Zip_Mdb_Path,
         "[12075]ZIP.MDB の表 VER に辞書の日付がありません。"},
        {"work tables of other columns", "Temp.Mdb", temp_other_columns, Temp_Mdb_Path,
         "[12075]Temp.Mdb の表 " + first_work_table + " に必要な列がありません（"},
        {"words in a number column", "Temp.Mdb",
         of_schema(schema::DatabaseFile::Temp, "INSERT INTO W_SEIKYU (TSCD, TSNAME) VALUES ('abc', '客');"),
         Temp_Mdb_Path, "[12075]Temp.Mdb の表 W_SEIKYU の列 TSCD に、1 行目で列に合わない値があります。"},
        {"a fraction in a number column", "Temp.Mdb",
         of_schema(schema::DatabaseFile::Temp,
                   "INSERT INTO W_SEIKYU (TSCD) VALUES (1); "
                   "INSERT INTO W_SEIKYU (TSCD, TOTAL) VALUES (2, 10.5);"),
         Temp_Mdb_Path, "[12075]Temp.Mdb の表 W_SEIKYU の列 TOTAL に、2 行目で列に合わない値があります。"},
        {"bytes in a text column", "JFTD.mdb",
         of_schema(schema::DatabaseFile::Jftd, "INSERT INTO M_JFTD_MEIBO (会員店コード) VALUES (x'8a9a');"),
         Jftd_Mdb_Path, "[12075]JFTD.mdb の表 M_JFTD_MEIBO の列 会員店コード に、1 行目で列に合わない値があります。"},
        {"an empty key", "JFTD.mdb",
         of_schema(schema::DatabaseFile::Jftd, "INSERT INTO M_TODOFUKEN VALUES (NULL, '県');"), Jftd_Mdb_Path,
         "[12075]JFTD.mdb の表 M_TODOFUKEN の列 CD に、48 行目で列に合わない値があります。"},
        {"no database of the program", "Other.mdb", of_schema(schema::DatabaseFile::Zip, a_row),
         Db_Folder + "/Other.mdb", "[12075]Other.mdb はこのプログラムのデータベースではありません。"},
        // Beside its own index a postal code of megabytes made every later
        // row's insert read it whole: the copy took more than ten minutes.
        {"a postal code of ten megabytes", "Zip.mdb",
         of_schema(schema::DatabaseFile::Zip,
                   a_row + "INSERT INTO M_ZIP (Id, ZIP) VALUES (2, printf('%.*c', 10000000, '1'));"
                           "INSERT INTO M_ZIP (Id, ZIP) VALUES (3, '100-0003');"),
         Zip_Mdb_Path,
         "[12075]Zip.mdb の表 M_ZIP の列 ZIP に、2 行目で長すぎる値（10000000 文字。この列は 8 文字まで）があります。"},
        {"a NUL inside an address", "Zip.mdb",
         of_schema(
             schema::DatabaseFile::Zip,
             a_row + "INSERT INTO M_ZIP (Id, ZIP, ADDR) VALUES (2, '100-0002', '東京都' || char(0) || '千代田区');"),
         Zip_Mdb_Path, "[12075]Zip.mdb の表 M_ZIP の列 ADDR に、2 行目で制御文字 NUL を含む値があります。"},
        {"a table without row numbers", "Zip.mdb",
         of_schema(schema::DatabaseFile::Zip,
                   a_row + rewritten(schema::tables::M_ZIP, [](std::string& t) { t += " WITHOUT ROWID"; })),
         Zip_Mdb_Path, "[12075]Zip.mdb の表 M_ZIP は行番号を持たない表です。このプログラムの表は行番号を持ちます。"},
    };
    start_server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve_only(c.served, c.bytes);
        Close_Databases();
        const std::string before = fs::exists(c.installed) ? testsupport::read_file(c.installed) : "";
        seen.clear();
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();

        ASSERT_EQ(seen.size(), 3u) << ::testing::PrintToString(seen_texts());
        EXPECT_EQ(seen[1].text, Databases_Question);
        EXPECT_EQ(seen[2].text.rfind(c.told, 0), 0u) << seen[2].text;
        Close_Databases();
        EXPECT_EQ(fs::exists(c.installed) ? testsupport::read_file(c.installed) : "", before) << "nothing replaced";
        EXPECT_EQ(GetAppPath(listing_name(c.served)), "") << "no installation recorded";
        EXPECT_TRUE(fs::is_empty(pf / "Temp")) << "neither the download nor a copy is kept";
        EXPECT_NO_THROW(DB_Upgrade()) << "the next start";
    }
}

// The disk fills while the checked copy of a served JFTD.mdb is put in
// place (here a child process whose files may not grow beyond half the
// copy, as on a disk with that much room left): the installed file stays,
// nothing of the copy is left beside it, and the box says in Japanese only
// that the disk is full, with no path and none of the system's words.
TEST_F(LiveUpdate, ADiskFullWhileTheCopyIsPutInPlaceIsToldAsSuch) {
    const fs::path fetched = pf / "Temp" / "JFTD.mdb";
    write_database(fetched, schema::DatabaseFile::Jftd);
    sql(fetched,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) SELECT printf('%08d', i), '花の店' || i FROM n;");
    const fs::path copy = fetched.string() + "-copy";
    Copy_Into_Own_Schema(fetched, "JFTD.mdb", schema::DatabaseFile::Jftd, copy);
    Close_Databases();
    const std::string installed = testsupport::read_file(Jftd_Mdb_Path);

    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t room = static_cast<rlim_t>(fs::file_size(copy) / 2);
        const rlimit limit{room, room};
        std::string message = "installed";
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) message = "no limit";
        try {
            if (message == "installed") Install_Database(copy, Jftd_Mdb_Path);
        } catch (const platform::net::FtpError& e) {
            message = e.what();
        }
        const bool written = ::write(told[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(told[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(message, "ディスクがいっぱいのため、JFTD.mdb を置き換えられません。");
    EXPECT_EQ(Shown_Description(12075, message), message) << "the box shows it as it stands";
    EXPECT_EQ(testsupport::read_file(Jftd_Mdb_Path), installed);
    for (const auto& entry : fs::directory_iterator(fs::path(Jftd_Mdb_Path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
}

// What fits is copied into a new file of the program's schema, column by
// column: nothing of the sender's comes along (a unique index, a trigger, a
// NOT NULL column of its own), so later dictionary updates still work.
TEST_F(LiveUpdate, AServedDatabaseIsCopiedWithoutAnythingOfTheSenders) {
    const fs::path csv = serve_postal_archive();
    fs::remove(server_root / "ken_all.lzh");
    write_database(server_root / "Zip.mdb", schema::DatabaseFile::Zip);
    sql(server_root / "Zip.mdb",
        "UPDATE VER SET Version = '2009-11-11 00:00:00';"
        "INSERT INTO M_ZIP (Id, ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES"
        " (1, '060-0000', '北海道', '札幌市中央区', '', '北海道札幌市中央区', 'ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ', '', ''),"
        " (2, '064-0941', '北海道', '札幌市中央区', '旭ｹ丘', '北海道札幌市中央区旭ヶ丘', 'ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ', 'ｱｻﾋｶﾞｵｶ', 'ｱ');"
        "INSERT INTO M_JIGYOSHO VALUES ('100-8111', '東京都千代田区千代田１－１', '宮内庁');"
        "CREATE UNIQUE INDEX zip_once ON M_ZIP (ZIP);"
        "ALTER TABLE M_ZIP ADD COLUMN sender TEXT NOT NULL DEFAULT 'x';"
        "CREATE TRIGGER closed BEFORE INSERT ON M_ZIP BEGIN SELECT RAISE(ABORT, 'closed'); END;");
    set_written(server_root / "Zip.mdb", Served);
    const std::string served_rows = zip_rows_of(server_root / "Zip.mdb");
    start_server();
    {
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();
        EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Databases_Question, Databases_Done}));
    }
    Close_Databases();
    EXPECT_EQ(zip_rows(), served_rows);
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Version FROM VER; SELECT NAME FROM M_JIGYOSHO;"),
              "2009-11-11 00:00:00\n宮内庁\n");
    EXPECT_EQ(sql(Zip_Mdb_Path,
                  "SELECT name FROM sqlite_master WHERE name IN ('zip_once', 'closed');"
                  "SELECT name FROM pragma_table_info('M_ZIP') WHERE name = 'sender';"),
              "");
    EXPECT_TRUE(fs::is_empty(pf / "Temp"));

    // The next start and the next dictionary update.
    EXPECT_NO_THROW(DB_Upgrade());
    fs::remove(server_root / "Zip.mdb");
    serve_postal_archive();
    seen.clear();
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Postal_Question, Postal_Done}));
    const auto reference = testsupport::run(
        {"/usr/bin/python3", (fs::path(ORVANE_TEST_DATA) / "ken_all_reference.py").string(), csv.string()});
    Close_Databases();
    EXPECT_EQ(zip_rows(), reference.out);
}

// A dictionary the update must mend never stands in its way: one whose
// VER cannot be read (columns of other names, as a bad file once put in
// place), or one stamped with a date ahead of the clock, is older than any
// archive. The archive is offered and the dictionary made anew of its
// schema, keeping the large offices where they can still be read.
TEST_F(LiveUpdate, ADamagedOrFutureDictionaryIsStillUpdated) {
    const fs::path csv = serve_postal_archive();
    const auto reference = testsupport::run(
        {"/usr/bin/python3", (fs::path(ORVANE_TEST_DATA) / "ken_all_reference.py").string(), csv.string()});
    ASSERT_EQ(reference.exit_code, 0);
    start_server();
    const std::string office = "INSERT INTO M_JIGYOSHO VALUES ('100-8111', '東京都千代田区千代田１－１', '宮内庁');";
    struct Case {
        const char* what;
        bool of_schema;      // the installation's dictionary, then the script
        std::string script;  // else a file made by the script alone
        const char* kept;    // the large offices afterwards
    };
    const Case cases[] = {
        {"tables of other columns", false, "CREATE TABLE M_ZIP (x); CREATE TABLE VER (y); CREATE TABLE M_JIGYOSHO (z);",
         ""},
        {"VER of another column", false,
         "CREATE TABLE M_ZIP (x); CREATE TABLE VER (y); CREATE TABLE M_JIGYOSHO (ZIP TEXT, ADDR TEXT, NAME TEXT); " +
             office,
         "宮内庁\n"},
        {"stamped ahead of the clock", true, "UPDATE VER SET Version = '2098-12-31 00:00:00'; " + office, "宮内庁\n"},
        {"an index and a trigger a bad file once brought", true,
         "CREATE UNIQUE INDEX zip_once ON M_ZIP (ZIP); "
         "CREATE TRIGGER closed BEFORE INSERT ON M_ZIP BEGIN SELECT RAISE(ABORT, 'closed'); END; " +
             office,
         "宮内庁\n"},
        {"stamped hours ahead of the clock", true, "UPDATE VER SET Version = '2010-01-15 15:00:00'; " + office,
         "宮内庁\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close_Databases();
        fs::remove(Zip_Mdb_Path);
        if (c.of_schema) write_database(Zip_Mdb_Path, schema::DatabaseFile::Zip);
        sql(Zip_Mdb_Path, c.script);
        seen.clear();
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();

        EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Postal_Question, Postal_Done}));
        Close_Databases();
        EXPECT_EQ(zip_rows(), reference.out);
        EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Version FROM VER;"), "2009-12-01 09:30:00\n");
        EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT NAME FROM M_JIGYOSHO;"), c.kept);
        EXPECT_EQ(sql(Zip_Mdb_Path, "PRAGMA integrity_check;"), "ok\n");
        EXPECT_TRUE(fs::is_empty(pf / "Temp")) << "nothing of the update is left";
    }
}

// A listing date a year and some hours ahead is taken a year earlier, still
// hours ahead of the clock: the dictionary is stamped with the clock's time
// instead, so that an archive the server gets meanwhile is offered.
TEST_F(LiveUpdate, TheDictionaryIsNeverStampedAheadOfTheClock) {
    serve_postal_archive();
    set_written(server_root / "ken_all.lzh", DateTime{2011, 1, 15, 15, 0, 0});
    start_server();
    const auto update = [&] {
        seen.clear();
        pf::DialogScript script;
        answer_all(script, yes_to_all);
        run_live_update();
        EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Postal_Question, Postal_Done}));
        Close_Databases();
        return sql(Zip_Mdb_Path, "SELECT Version FROM VER;");
    };
    EXPECT_EQ(update(), "2010-01-15 10:00:00\n");

    // An hour later the server has a new archive of half an hour ago.
    platform::clock::set_now(DateTime{2010, 1, 15, 11, 0, 0});
    set_written(server_root / "ken_all.lzh", DateTime{2010, 1, 15, 10, 30, 0});
    EXPECT_EQ(update(), "2010-01-15 10:30:00\n");
}

// A server whose clock has run decades ahead: its date is no date, and the
// dictionary keeps its edition, so that a later archive is still offered.
TEST_F(LiveUpdate, AListingDateFarAheadOfTheClockIsRefused) {
    serve_postal_archive();
    set_written(server_root / "ken_all.lzh", DateTime{2099, 12, 31, 0, 0, 0});
    start_server();
    const std::string edition = sql(Zip_Mdb_Path, "SELECT Version FROM VER;");
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    ASSERT_EQ(seen.size(), 2u) << ::testing::PrintToString(seen_texts());
    EXPECT_EQ(seen[1].text.rfind("[13]日付に変換できません", 0), 0u) << seen[1].text;
    Close_Databases();
    EXPECT_EQ(sql(Zip_Mdb_Path, "SELECT Version FROM VER;"), edition);
}

// A new installation names no update server: each online button says so
// in one box and asks nobody.
TEST_F(LiveUpdate, WithoutAnUpdateServerTheOnlineButtonsSaySo) {
    ASSERT_TRUE(platform::log::open(root.path() / "online.log"));
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"S5", [&] { Live_Update_Run(*screen); }},
        {"S7", [&] { Member_List_Download(*screen); }},
        {"S8", [&] { Support_Upload_Ask(*screen); }},
        {"S9", [&] { Support_Download_Ask(*screen); }},
    };
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    for (const auto& [name, press] : buttons) {
        SCOPED_TRACE(name);
        seen.clear();
        pf::DialogScript script;
        // The box as the shop sees it goes to the build's test-output folder.
        script.act([&, name = std::string(name)](QWidget& dialog) {
            EXPECT_TRUE(
                dialog.grab().save(QString::fromStdString((shots / ("no-update-server-" + name + ".png")).string())));
            seen.push_back({dialog.windowTitle().toStdString(), message_of(dialog)});
            dialog.hide();
        });
        answer_all(script, yes_to_all, 1);
        press();
        settle();
        ASSERT_EQ(seen.size(), 1u) << ::testing::PrintToString(seen_texts());
        EXPECT_EQ(seen[0].text, No_Update_Server_Text);
    }
    platform::log::close();
    const std::string log = testsupport::read_file(root.path() / "online.log");
    EXPECT_NE(log.find("no update server is set up"), std::string::npos) << log;
}

// The server a shop names in the registry is the one the live update
// reaches; values left out keep their defaults.
TEST_F(LiveUpdate, TheUpdateServerIsTheOneTheRegistryNames) {
    namespace reg = platform::registry;
    EXPECT_FALSE(Update_Server_Setting().has_value());
    EXPECT_FALSE(Update_Server_Configured());
    reg::set_string(Update_Server_Key, "Host", "  ");
    EXPECT_FALSE(Update_Server_Configured()) << "a blank host is none";

    reg::set_string(Update_Server_Key, "Host", "updates.shop.test");
    std::optional<UpdateServer> named = Update_Server_Setting();
    ASSERT_TRUE(named.has_value());
    const UpdateServer defaults;
    EXPECT_EQ(named->host, "updates.shop.test");
    EXPECT_EQ(named->port, 21);
    EXPECT_EQ(named->update_user, defaults.update_user);
    EXPECT_EQ(named->support_user, defaults.support_user);
    EXPECT_EQ(named->password, defaults.password);
    EXPECT_EQ(named->support_tls, platform::net::FtpClient::Tls::Required);
    EXPECT_EQ(named->ca_file, "");

    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{{"Port", "2121"},
                                                                                      {"UpdateUser", "upd"},
                                                                                      {"SupportUser", "sup"},
                                                                                      {"Password", " pw "},
                                                                                      {"SupportTls", "off"},
                                                                                      {"CaFile", "/etc/shop/ca.pem"}})
        reg::set_string(Update_Server_Key, name, value);
    named = Update_Server_Setting();
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->port, 2121);
    EXPECT_EQ(named->update_user, "upd");
    EXPECT_EQ(named->support_user, "sup");
    EXPECT_EQ(named->password, " pw ");
    EXPECT_EQ(named->support_tls, platform::net::FtpClient::Tls::Off);
    EXPECT_EQ(named->ca_file, "/etc/shop/ca.pem");
    for (const char* bad : {"0", "65536", "21a", "-1"}) {
        reg::set_string(Update_Server_Key, "Port", bad);
        EXPECT_EQ(Update_Server_Setting()->port, 21) << bad;
    }

    // The loopback server, named only in the registry.
    start_server();
    const UpdateServer started = update_server();
    clear_update_server();
    reg::set_string(Update_Server_Key, "Host", started.host);
    reg::set_string(Update_Server_Key, "Port", std::to_string(started.port));
    reg::set_string(Update_Server_Key, "UpdateUser", started.update_user);
    reg::set_string(Update_Server_Key, "Password", started.password);
    serve("Slip.FVF", form_bytes(root.path(), "伝票"));
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    EXPECT_EQ(seen_texts(), (std::vector<std::string>{Connect_Question, Forms_Question, Forms_Done}));
    EXPECT_TRUE(same_bytes(server_root / "Slip.FVF", format / "Slip.FVF"));
}

TEST_F(LiveUpdate, AServerThatCannotBeReachedIsReportedOnce) {
    server_down();
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    run_live_update();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text.rfind("[11001]サーバに接続できません", 0), 0u) << seen[1].text;
}

}  // namespace
