// Mail over SMTP against a real SMTP server on loopback (aiosmtpd): the
// message as Python's email package reads it back (decoded subject, names,
// body byte for byte), each kind of TLS with a login, and the number each
// refusal carries.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <optional>

#include "platform/clock/clock.h"
#include "platform/net/mail.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"
#include "testsupport/tls_certificate.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;

// What Python's email package reads from a mail file.
QJsonObject read_mail(const fs::path& file) {
    // Runs mail_read.py on the file and parses its output as a JSON object. If the script fails,
    // the exit code is flagged and the output does not parse, so every key then reads as empty.
    const auto r =
        testsupport::run({"/usr/bin/python3", (fs::path(ORVANE_TEST_DATA) / "mail_read.py").string(), file.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
}

MailAccount shop_account() {
    MailAccount a;
    a.server = "127.0.0.1";
    a.security = MailSecurity::None;
    a.from_address = "shop@example.jp";
    a.from_name = "花屋 さくら";
    return a;
}

// A missing key gives an empty string.
std::string text(const QJsonObject& mail, const char* key) { return mail.value(key).toString().toStdString(); }

class Mail : public ::testing::Test {
protected:
    // A fixed clock makes the Date header predictable, and the connection test checks it. TearDown
    // hands the clock back.
    void SetUp() override { platform::clock::set_now(platform::clock::DateTime{2010, 1, 15, 10, 0, 0}); }
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    // Works like the FTP fixture: the server writes its port to a file in dir, and that port goes
    // into account.port.
    void start(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{dir.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        peer.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "smtp_peer.py", args), dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
        account.port = std::stol(testsupport::read_file(dir / "port"));
    }

    // The option followed by the certificate and key paths, for example {"--tls", cert, key}.
    std::vector<std::string> tls_options(const char* option) {
        return {option, certificate.certificate.string(), certificate.key.string()};
    }

    // Keeps the error text in description for the assertion messages. If the mail goes, it returns
    // 0, which matches no expected number.
    long number_of(const MailMessage& message) {
        try {
            send_mail(account, message);
        } catch (const MailError& e) {
            description = e.what();
            return e.number();
        }
        ADD_FAILURE() << "the mail went";
        return 0;
    }

    std::string server_log() const {
        return fs::exists(dir / "smtp.log") ? testsupport::read_file(dir / "smtp.log") : std::string();
    }

    testsupport::ScopedEnv no_proxy{"ALL_PROXY", std::nullopt};
    testsupport::TempDir dir{"net-mail"};
    // Issued for "localhost", so the TLS cases must connect under that name.
    testsupport::TlsCertificate certificate = testsupport::make_self_signed_certificate(dir.path(), "localhost");
    std::optional<testsupport::BackgroundProcess> peer;
    MailAccount account = shop_account();
    MailMessage message{.to_address = "support@orvane.jp",
                        .to_name = "support@orvane.jp",
                        .subject = "オルバ問合せ",
                        .body = "貴店会員コード=12345\r\nバージョン= 1.0.0\r\n\r\n＊＊問合せ内容＊＊\r\n"};
    std::string description;
};

TEST_F(Mail, TheMessageReadsBackAsWritten) {
    std::string kanji;
    // Sixty kanji on either side of an "a" make the subject far too long for one header line, so
    // it must be folded within 78 characters.
    for (int i = 0; i < 60; ++i) kanji += "問";
    struct Case {
        std::string subject, body, to_name;
    };
    const Case cases[] = {
        {"オルバ問合せ", "一行目\r\n\r\n三行目\r\n", "support@orvane.jp"},
        {"plain ASCII subject", "no line break at the end", ""},
        {kanji + "a" + kanji, "\r\n.\r\n..starts with dots\r\n", "オルバ サポート"},
        // A line break in a subject stays inside it: no header of its own.
        {"a\r\nBcc: other@example.jp", "x", "name \"quoted\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        MailMessage m{.to_address = "support@orvane.jp", .to_name = c.to_name, .subject = c.subject, .body = c.body};
        const fs::path file = dir / "written.eml";
        // A fixed date and message id, so only the message fields vary between cases.
        testsupport::write_file(file, mail_text(account, m, "Fri, 15 Jan 2010 10:00:00 +0900", "<1@example.jp>"));
        const QJsonObject mail = read_mail(file);
        EXPECT_EQ(text(mail, "subject"), c.subject);
        EXPECT_EQ(text(mail, "body"), c.body);
        EXPECT_EQ(text(mail, "to_name"), c.to_name);
        EXPECT_EQ(text(mail, "to_address"), "support@orvane.jp");
        EXPECT_EQ(text(mail, "from_name"), "花屋 さくら");
        EXPECT_EQ(text(mail, "from_address"), "shop@example.jp");
        EXPECT_EQ(text(mail, "charset"), "utf-8");
        EXPECT_EQ(text(mail, "encoding"), "base64");
        // Folded header lines stay within 78 characters and end in CRLF, never a bare LF.
        EXPECT_LE(mail.value("longest_header_line").toInt(), 78);
        EXPECT_FALSE(mail.value("bare_lf_in_head").toBool());
        // The line break in the subject must not open a Bcc header in the raw text.
        EXPECT_EQ(testsupport::read_file(file).find("\r\nBcc:"), std::string::npos);
    }
}

TEST_F(Mail, AddressesThatCouldBreakTheEnvelopeAreRefused) {
    // Each of these is refused: an empty address, one with a space, one carrying CRLF and a second
    // RCPT command, and one already in angle brackets. mail_text throws before any text is built.
    for (const std::string address : {"", "a b@example.jp", "a@example.jp\r\nRCPT TO:<x@y>", "<a@example.jp>"}) {
        MailMessage m = message;
        m.to_address = address;
        EXPECT_THROW(mail_text(account, m, "d", "<i>"), MailError) << address;
    }
}

TEST_F(Mail, SentThroughEachKindOfConnection) {
    struct Case {
        MailSecurity security;
        std::vector<std::string> options;
        bool login;
    };
    const Case cases[] = {
        {MailSecurity::None, {}, false},
        {MailSecurity::StartTls, tls_options("--starttls"), true},
        {MailSecurity::Tls, tls_options("--tls"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.security));
        // With last round's port file gone, start() waits for the new server's port.
        fs::remove_all(dir / "port");
        std::vector<std::string> options = c.options;
        // The password holds a space, so it must reach the server whole.
        if (c.login) options.insert(options.end(), {"--login", "shop:pass word"});
        start(options);
        account.security = c.security;
        // TLS cases connect by name to match the certificate. The plain case uses the bare
        // address.
        account.server = c.security == MailSecurity::None ? "127.0.0.1" : "localhost";
        account.ca_file = certificate.certificate.string();
        account.user = c.login ? "shop" : "";
        account.password = c.login ? "pass word" : "";
        send_mail(account, message);

        const QJsonObject mail = read_mail(dir / "mail-1.eml");
        EXPECT_EQ(text(mail, "subject"), message.subject);
        EXPECT_EQ(text(mail, "body"), message.body);
        // The first 26 characters hold the fixed day, date and time. The zone offset after them is
        // not checked.
        EXPECT_EQ(text(mail, "date").substr(0, 26), "Fri, 15 Jan 2010 10:00:00 ");
        // The envelope file holds the sender, then the recipient, one per line.
        EXPECT_EQ(testsupport::read_file(dir / "envelope-1.txt"), "shop@example.jp\nsupport@orvane.jp\n");
        // The server is ended before its files are removed, so the next round reads only its own
        // mail and envelope.
        peer.reset();
        for (const char* f : {"mail-1.eml", "envelope-1.txt", "smtp.log"}) fs::remove(dir / f);
    }
}

TEST_F(Mail, RefusalsCarryTheirNumberAndDeliverNothing) {
    const testsupport::TlsCertificate stranger =
        testsupport::make_self_signed_certificate(dir.path(), "localhost", "stranger");
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::function<void(MailAccount&)> setup;
        long number;
        bool reaches_mail_command;
    };
    // Only the two server-side rejections come after the MAIL command. Every other case must fail
    // before it, so nothing is delivered.
    const Case cases[] = {
        {"recipient refused", {"--reject-rcpt"}, [](MailAccount&) {}, mail_error::Failure, true},
        {"message refused", {"--reject-data"}, [](MailAccount&) {}, mail_error::Failure, true},
        {"wrong password",
         {"--starttls", certificate.certificate.string(), certificate.key.string(), "--login", "shop:right"},
         [this](MailAccount& a) {
             // The commas chain the assignments in one statement.
             a.security = MailSecurity::StartTls, a.server = "localhost", a.user = "shop", a.password = "wrong";
             a.ca_file = certificate.certificate.string();
         },
         mail_error::Login_Failure,
         false},
        {"certificate of a stranger",
         {"--starttls", certificate.certificate.string(), certificate.key.string()},
         [&stranger](MailAccount& a) {
             a.security = MailSecurity::StartTls, a.server = "localhost", a.ca_file = stranger.certificate.string();
         },
         mail_error::Failure,
         false},
        {"no STARTTLS on offer",
         {},
         [this](MailAccount& a) { a.security = MailSecurity::StartTls, a.ca_file = certificate.certificate.string(); },
         mail_error::Failure,
         false},
        {"a login without TLS is never sent",
         {},
         [](MailAccount& a) { a.user = "shop", a.password = "secret"; },
         mail_error::Login_Failure,
         false},
        {"no server set up", {}, [](MailAccount& a) { a.server.clear(); }, mail_error::Login_Failure, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "port");
        fs::remove(dir / "smtp.log");
        start(c.options);
        // The account is saved after start() has set the port and restored after the case, so each
        // setup starts from the plain account.
        MailAccount saved = account;
        c.setup(account);
        EXPECT_EQ(number_of(message), c.number) << description;
        EXPECT_FALSE(description.empty());
        account = saved;
        peer.reset();  // ended: its log is whole
        EXPECT_FALSE(fs::exists(dir / "mail-1.eml"));
        // Whether MAIL appears in the server log must match the case's expectation exactly.
        EXPECT_EQ(server_log().find("MAIL") != std::string::npos, c.reaches_mail_command) << server_log();
    }
}

TEST_F(Mail, NoServerListeningIsAFailure) {
    start();
    // The port is kept, then the server is ended. The error text must name that port.
    const long port = account.port;
    peer.reset();
    account.port = port;  // nothing listens there any more
    EXPECT_EQ(number_of(message), mail_error::Failure);
    EXPECT_NE(description.find(std::to_string(port)), std::string::npos) << description;
}

}  // namespace
