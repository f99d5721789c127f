// Ftp_Error_Report in the real error balloon: the number, the group's text
// and the description shown beside the button; nothing for 0.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/online/ftp_error_report.h"
#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/screen.h"
#include "platform/net/ftp.h"

namespace {

namespace pf = platform::forms;

TEST(FtpErrorReport, TheBalloonShowsTheNumberTheTextAndTheDescription) {
    pf::ensure_application();
    QWidget window;
    auto* button = new QPushButton("LIVE UPDATE", &window);
    window.show();
    platform::net::FtpClient ftp;

    std::string shown;
    pf::DialogScript script;
    script.act([&](QWidget& dialog) {
        shown = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption")->text().toStdString();
        dialog.close();
    });
    orvane::Ftp_Error_Report(ftp, 11101, "login denied", button);
    EXPECT_NE(shown.find("[11101]サーバに接続する権限がありません"), std::string::npos) << shown;
    // The library's English stays in the log; the shop reads Japanese.
    EXPECT_NE(shown.find("ユーザー名またはパスワード"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("login denied"), std::string::npos) << shown;
    EXPECT_EQ(ftp.state(), platform::net::FtpClient::State::Closed);

    // A description of the program's own is shown as it stands.
    {
        std::string own;
        pf::DialogScript again;
        again.act([&](QWidget& dialog) {
            own = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption")->text().toStdString();
            dialog.close();
        });
        orvane::Ftp_Error_Report(ftp, 12075, "Zip.mdb は壊れています。", button);
        EXPECT_NE(own.find("[12075]Zip.mdb は壊れています。"), std::string::npos) << own;
    }

    // Number 0: no balloon at all.
    pf::DialogScript none;
    orvane::Ftp_Error_Report(ftp, 0, "nothing", button);
    EXPECT_TRUE(none.shown().empty());
}

// A sentence of the program's may have taken in a library's words or a
// path: such a description gives way to the number's Japanese one, while
// the program's own texts keep the names the shop knows.
TEST(FtpErrorReport, BoxesShowNoEnglishWordsAndNoPaths) {
    const std::string replaced = "ファイルを読み書きできません。";
    struct Case {
        std::string description;
        bool own;
    };
    const Case cases[] = {
        {"Zip.mdb はデータベースとして壊れています（cannot read database file: database disk image is malformed "
         "(file: /srv/orvane/Temp/Zip.mdb)）。",
         false},
        {"郵便番号辞書をコピーできません: /srv/orvane/DataBase/Zip.mdb (No space left on device)", false},
        {"実行できるようにできません（Operation not permitted）", false},
        {"login denied", false},
        {"Zip.mdb の表 M_ZIP に必要な列がありません（Id、ZIP、KEN）。", true},
        {"OldDATA.mdb はデータベースとして壊れています。", true},
        {"ディスクがいっぱいのため、JFTD.mdb を置き換えられません。", true},
        {"ﾃﾞｰﾀﾍﾞｰｽが使用中です: JFTD.mdb", true},
        {"メールの送信設定 HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100\\Mail の Server （送信サーバ）がありません",
         true},
        {"JFTD.mdb の表 M_TODOFUKEN の列 CD に、48 行目で列に合わない値があります。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(orvane::Shown_Description(12075, c.description), c.own ? c.description : replaced);
    }
}

}  // namespace
