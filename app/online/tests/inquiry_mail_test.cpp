// The inquiry mail against an SMTP server on loopback: the compose window
// filled in, the mail as the server received it read back with Python's
// email package, a cancel that sends and shows nothing, and failures shown
// where the user sees them.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/core/program/program_version.h"
#include "app/online/inquiry_mail.h"
#include "app/online/tests/support_fixture.h"

namespace {

using namespace support_test;
using namespace orvane;

// The title the screen's MSG_Box notice carries while the compose window is open.
const std::string Notice_Title = "メール作成中";

class InquiryMail : public SupportTest {
protected:
    // The five lines the window starts with, for member code `code`.
    static std::string filled_in(const std::string& code) {
        // The body as it is first filled in: three facts lines, a blank line and the prompt line
        // with its own CR LF. The installation date is expected as 2010/01/15.
        return "貴店会員コード=" + code + "\r\nバージョン= " + App_Version_Text() +
               "\r\nインストール日=2010/01/15\r\n\r\n＊＊問合せ内容を以下に記入して下さい＊＊\r\n";
    }

    // What the compose window and the notice showed when the window opened.
    struct Window_Seen {
        std::string to, subject, body, notice;
        bool notice_visible = false;
    } opened;

    // Called from inside the compose callback, so it records what stood while the window was open.
    // The notice is looked up on the screen, not in the window.
    void note_window(QWidget& window) {
        opened.to = pf::find_control_as<QLineEdit>(&window, "To_Text")->text().toStdString();
        opened.subject = pf::find_control_as<QLineEdit>(&window, "Subject_Text")->text().toStdString();
        opened.body = pf::find_control_as<QPlainTextEdit>(&window, "Body_Text")->toPlainText().toStdString();
        QWidget* notice = pf::find_control(screen, "MSG_Box");
        opened.notice_visible = notice->isVisible();
        opened.notice = pf::find_control_as<QLabel>(notice, "MSG_Title")->text().toStdString();
    }
};

TEST_F(InquiryMail, TheMailArrivesAsFilledInAndWritten) {
    struct Case {
        std::string member_code;
        std::string typed;  // what the user writes below the filled-in lines
    };
    // The last case has an empty member code, so its first line is "貴店会員コード=" with nothing after
    // it.
    const Case cases[] = {{"12345", ""}, {"12345", "納品書の印刷で\n枠がずれます。"}, {"", ""}};
    int n = 0;
    // One server serves every case, so mail(++n) reads the nth mail it has received so far.
    start_mail_server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member_code + c.typed);
        System_Rec.MECD = c.member_code;
        compose = [&](QWidget& window) {
            note_window(window);
            auto* body = pf::find_control_as<QPlainTextEdit>(&window, "Body_Text");
            body->insertPlainText(QString::fromStdString(c.typed));  // at the cursor: the end
            pf::click_control(window, "Send_Button");
        };
        // Cleared for each case, so seen_titles lists only this case's dialogs.
        seen.clear();
        pf::DialogScript script;
        user(script, 3);
        Inquiry_Mail(*screen);

        EXPECT_EQ(seen_titles(), std::vector<std::string>{"Mail_Compose"});
        EXPECT_EQ(opened.to, "support@orvane.jp");
        EXPECT_EQ(opened.subject, "オルバ問合せ");
        EXPECT_TRUE(opened.notice_visible);
        EXPECT_EQ(opened.notice, Notice_Title);
        // Checked after Inquiry_Mail returns, once the window is gone.
        EXPECT_FALSE(pf::find_control(screen, "MSG_Box")->isVisible()) << "the notice goes with the window";

        const QJsonObject received = mail(++n);
        EXPECT_EQ(text(received, "subject"), "オルバ問合せ");
        std::string typed = c.typed;
        // Each LF becomes CR LF. Searching again from at + 2 steps past the inserted pair, so that
        // LF is not found a second time; "で\n枠" becomes "で\r\n枠".
        for (std::size_t at = typed.find('\n'); at != std::string::npos; at = typed.find('\n', at + 2))
            typed.replace(at, 1, "\r\n");
        // The typed text was inserted at the end, so the received body is the filled-in lines
        // followed by it.
        EXPECT_EQ(text(received, "body"), filled_in(c.member_code) + typed);
        EXPECT_EQ(text(received, "to_address"), "support@orvane.jp");
        EXPECT_EQ(text(received, "to_name"), "support@orvane.jp");
        EXPECT_EQ(text(received, "from_address"), "shop@example.jp");
    }
}

TEST_F(InquiryMail, CancellingSendsAndShowsNothing) {
    start_mail_server();
    compose = [](QWidget& window) { pf::click_control(window, "Cancel_Button"); };
    pf::DialogScript script;
    user(script, 3);
    Inquiry_Mail(*screen);

    EXPECT_EQ(seen_titles(), std::vector<std::string>{"Mail_Compose"});
    EXPECT_FALSE(pf::find_control(screen, "MSG_Box")->isVisible());
    smtp.reset();
    EXPECT_FALSE(mail_server_contacted());
}

// No mail server is started here, so the mail settings lack a server and no window opens.
TEST_F(InquiryMail, NoMailAccountIsAFailureBesideTheButton) {
    pf::DialogScript script;
    user(script, 3);
    Inquiry_Mail(*screen);

    ASSERT_EQ(seen_titles(), std::vector<std::string>{"error"}) << "no window without an account";
    // rfind with position 0 returning 0 checks that the text starts with this prefix.
    EXPECT_EQ(seen[0].text.rfind("メッセージの送信に失敗しました。メールの送信設定", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[0].text.find("Server"), std::string::npos) << "says which setting is missing";
    EXPECT_FALSE(pf::find_control(screen, "MSG_Box")->isVisible());
}

TEST_F(InquiryMail, ARefusedSendKeepsTheWindowAndWhatWasWritten) {
    // The server refuses the mail data; the text shown is expected to cite reply 554.
    start_mail_server({"--reject-data"});
    int attempts = 0;
    std::string kept;
    compose = [&](QWidget& window) {
        auto* body = pf::find_control_as<QPlainTextEdit>(&window, "Body_Text");
        body->insertPlainText(QStringLiteral("質問です"));
        pf::click_control(window, "Send_Button");  // refused: the error box, and the window stays
        // Counted after the send click returns, which shows the window stayed open after the
        // refusal.
        ++attempts;
        kept = body->toPlainText().toStdString();
        pf::click_control(window, "Cancel_Button");
    };
    pf::DialogScript script;
    user(script, 4);
    Inquiry_Mail(*screen);

    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(seen_titles(), (std::vector<std::string>{"Mail_Compose", "error"}));
    const std::string& shown = seen[1].text;
    EXPECT_EQ(shown.rfind("メッセージの送信に失敗しました。メールサーバ 127.0.0.1:", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with(" に送信できません（応答 554）。")) << shown;
    EXPECT_EQ(shown.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
        << "the mail library's English words go to the log only: " << shown;
    // The text written before the refused send is still at the end of the body.
    EXPECT_EQ(kept.substr(kept.size() - std::string("質問です").size()), "質問です");
}

}  // namespace
