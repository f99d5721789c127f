// The program speaks Japanese on a machine set to another language (the
// tests run with the C locale): Qt's standard buttons and the program's
// default locale, which the report viewer inside follows, and the locale
// of the process, by which Qt's file dialogs write dates and kinds.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/core/program/program_language.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/file_dialog.h"
#include "testsupport/testsupport.h"

namespace {

TEST(Program_Language, QtsOwnButtonsAndTheDefaultLocaleAreJapanese) {
    ASSERT_NE(QLocale::system().language(), QLocale::Japanese) << "the test needs a machine set to another language";
    platform::forms::ensure_application();
    orvane::Japanese_Language_Set();
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text().toStdString(), "閉じる");
}

// The file dialogs' lists on a machine set to another language: a folder's
// kind and a date as a Japanese shop reads them. Qt reads the machine's
// locale once, at its first use, so this runs as a program of its own,
// started by the test below, with the locale set before anything of Qt.
constexpr const char* Child_Variable = "ORVANE_LOCALE_TEST_CHILD";

TEST(Program_Language, TheFileDialogInAProgramOfItsOwn) {
    const char* folder = std::getenv(Child_Variable);
    if (!folder) GTEST_SKIP() << "only as the program the test below starts";
    orvane::Japanese_Locale_Set();
    // The environment, which the C library and the programs started from
    // here go by, stays the machine's.
    EXPECT_STREQ(std::getenv("LC_ALL"), "C");
    platform::forms::ensure_application();
    orvane::Japanese_Language_Set();
    EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);

    std::string kind, date;
    platform::forms::DialogScript script;
    script.act([&](QWidget& window) {
        auto* model = window.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(QString::fromUtf8(folder));
        ASSERT_TRUE(testsupport::wait_for([&] {
            QCoreApplication::processEvents();
            return model->rowCount(root) == 2;
        }));
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);  // the columns a shop switches to
        const QModelIndex backup = model->index(QString::fromUtf8(folder) + QStringLiteral("/Backup"));
        kind = model->index(backup.row(), 2, root).data().toString().toStdString();
        date = model->index(backup.row(), 3, root).data().toString().toStdString();
        const std::filesystem::path shots =
            std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(window.grab().save(QString::fromStdString((shots / "open_file_dialog.png").string())));
        static_cast<QDialog&>(window).reject();
    });
    platform::forms::OpenFileOptions options;
    options.title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (DATA.MDBを選択して下さい)";
    options.folder = folder;
    EXPECT_FALSE(platform::forms::open_file_dialog(options));
    EXPECT_EQ(kind, "フォルダ");
    EXPECT_EQ(date, "2010/03/15 10:00");
}

TEST(Program_Language, TheFileDialogsDatesAndKindsAreJapaneseOnAMachineSetToAnother) {
    testsupport::TempDir dir;
    const std::filesystem::path backup = dir / "Backup";
    std::filesystem::create_directories(backup);
    testsupport::write_file(dir / "DATA.mdb", "");
    // Made at 10:00 on 15 March 2010, the machine's time.
    const auto made = std::filesystem::file_time_type::clock::from_sys(
        std::chrono::system_clock::from_time_t(QDateTime(QDate(2010, 3, 15), QTime(10, 0)).toSecsSinceEpoch()));
    for (const std::filesystem::path& p : {backup, dir / "DATA.mdb"}) std::filesystem::last_write_time(p, made);
    testsupport::ScopedEnv child(Child_Variable, dir.path().string());
    testsupport::ScopedEnv all("LC_ALL", "C"), lang("LANG", "en_US.UTF-8");
    const auto run = testsupport::run({std::filesystem::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=Program_Language.TheFileDialogInAProgramOfItsOwn"});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

}  // namespace
