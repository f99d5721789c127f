// The member-list download against the update server on loopback: the list
// fetched, imported and its date shown; a list the import refuses is told
// by the import alone, the directory and its date as they were; a server that cannot be reached changes nothing.
#include "app/online/member_list_download.h"
#include "app/online/tests/online_fixture.h"
#include "app/relay/jftd_meibo_import.h"

namespace {

using namespace online_test;
using namespace orvane;

class MemberListDownload : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        const fs::path lists = root.path() / "lists";
        fs::create_directories(lists);
        const auto made = testsupport::run({"/usr/bin/python3",
                                            (fs::path(ORVANE_SOURCE_DIR) / "app/relay/tests/member_csv.py").string(),
                                            lists.string()});
        ASSERT_EQ(made.exit_code, 0) << made.out;
        members = lists / "members.csv";
        truncated = lists / "truncated.csv";
        // A directory and its date from an earlier download.
        sql(Jftd_Mdb_Path,
            "INSERT INTO M_JFTD_MEIBO (\"会員店コード\") VALUES ('99999');"
            "INSERT INTO VER (Version) VALUES ('2009-04-01');");
        jftd_version->setText("2009/4/1");
        // A list an earlier run left behind.
        testsupport::write_file(pf / "Temp" / "member.csv", "stale");
    }

    std::string directory() const {
        return sql(Jftd_Mdb_Path, "SELECT \"会員店コード\" FROM M_JFTD_MEIBO ORDER BY 1;");
    }

    fs::path members, truncated;
};

TEST_F(MemberListDownload, TheListIsImportedAndItsDateShown) {
    fs::copy_file(members, server_root / "member.csv");
    start_server();
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    const std::optional<Date> date = Member_List_Download(*screen);

    EXPECT_EQ(date, (Date{std::chrono::year{2010}, std::chrono::month{1}, std::chrono::day{15}}));
    EXPECT_EQ(jftd_version->text().toStdString(), "2010/1/15");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "確認");
    EXPECT_EQ(seen[0].text, "最新の名簿に更新されました");
    EXPECT_EQ(directory(), "12345\n23456\n34567\n");
    EXPECT_EQ(testsupport::run({"cmp", members.string(), (pf / "Temp" / "member.csv").string()}).exit_code, 0)
        << "the downloaded list stays in Temp";
}

// The import's own message is the only one: no update is announced, and
// the directory keeps its members and the box its date.
TEST_F(MemberListDownload, AListTheImportRefusesIsNotAnnouncedAsAnUpdate) {
    fs::copy_file(truncated, server_root / "member.csv");
    start_server();
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);  // the import's own message
    answer_all(script, yes_to_all);
    EXPECT_EQ(Member_List_Download(*screen), Meibo_Zero_Date);

    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::MessageBox);
    EXPECT_NE(script.shown()[0].text.find("会員名簿は更新していません"), std::string::npos) << script.shown()[0].text;
    EXPECT_TRUE(seen.empty()) << "announced: " << (seen.empty() ? "" : seen[0].text);
    EXPECT_EQ(jftd_version->text().toStdString(), "2009/4/1");
    EXPECT_EQ(directory(), "99999\n");
}

TEST_F(MemberListDownload, AServerThatCannotBeReachedChangesNothing) {
    server_down();
    pf::DialogScript script;
    answer_all(script, yes_to_all);
    EXPECT_EQ(Member_List_Download(*screen), std::nullopt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.rfind("[11001]サーバに接続できません", 0), 0u) << seen[0].text;
    EXPECT_EQ(jftd_version->text().toStdString(), "2009/4/1");
    EXPECT_EQ(directory(), "99999\n");
}

TEST(DateSlashed, NoLeadingZeros) {
    EXPECT_EQ(Date_Slashed(Date{std::chrono::year{2009}, std::chrono::month{4}, std::chrono::day{1}}), "2009/4/1");
    EXPECT_EQ(Date_Slashed(Date{std::chrono::year{2010}, std::chrono::month{12}, std::chrono::day{31}}), "2010/12/31");
}

}  // namespace
