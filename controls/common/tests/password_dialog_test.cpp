// The document password dialog on an offscreen screen, driven as a user
// would: the test finds the running modal dialog, types into its edit,
// moves it and presses OK or Cancel; the unlocking behind it is the real
// one, on a container made by the engine's container writer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <optional>

#include "controls/common/password_dialog.h"
#include "controls/common/password_dialog_prompt.h"
#include "engine/base/message_box.h"
#include "engine/docprint/document_unlocker.h"
#include "engine/document/crypto/encrypted_file.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/archive/disk_file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
constexpr const char* kPassword = "Camellia-5";
constexpr const char* kErrorText = "Password Error. Please Try Again.";

QApplication& App() {
    static int argc = 1;
    static char name[] = "password_dialog_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs `user` on the modal dialog once it shows.
void WhenShown(std::function<void(CPasswordDialog&)> user) {
    QTimer::singleShot(0, [user] {
        auto* dialog = dynamic_cast<CPasswordDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            WhenShown(user);
            return;
        }
        user(*dialog);
    });
}

// What a user at one prompt sees and does: the message line and the
// dialog's place are noted, then a password is typed and confirmed, or
// (nullopt) the dialog is cancelled; `move_to` drags it first.
struct Prompt {
    std::optional<std::string> typed;
    std::optional<QPoint> move_to;
    QString message;
    QPoint shown_at;
};

void Answer(std::vector<Prompt>& prompts, std::size_t index) {
    if (index >= prompts.size()) return;
    WhenShown([&prompts, index](CPasswordDialog& d) {
        Prompt& p = prompts[index];
        p.message = d.findChild<QLabel*>(CPasswordDialog::kMessage)->text();
        p.shown_at = d.pos();
        if (p.move_to) d.move(*p.move_to);
        Answer(prompts, index + 1);
        if (p.typed) {
            d.findChild<QLineEdit*>(CPasswordDialog::kPassword)->setText(QString::fromStdString(*p.typed));
            d.findChild<QPushButton*>(CPasswordDialog::kOk)->click();
        } else {
            d.findChild<QPushButton*>(CPasswordDialog::kCancel)->click();
        }
    });
}

class PasswordDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // Any bytes will do as the document: the unlocking does not read it.
        testsupport::write_file(dir / "plain.cid", "a stored document");
        DiskFile plain((dir / "plain.cid").string(), DiskFile::Mode::read);
        CEncryptedFile container(plain, CEncryptedFile::Mode::writing);
        ASSERT_TRUE(container.CheckPassword(kPassword));
        DiskFile target(locked, DiskFile::Mode::create);
        ASSERT_EQ(container.Write(target), CEncryptedFile::kDone);
    }

    int UnlockAsking(std::vector<Prompt>& prompts, std::string& path, int& permitted) {
        CDocumentUnlocker unlocker(temp_files);
        CPasswordDialogPrompt prompt(nullptr);
        Answer(prompts, 0);
        const int result = unlocker.DoUnlock("", &prompt, path, permitted);
        if (result == CDocumentUnlocker::kReady) work_copy = testsupport::read_file(path);
        return result;
    }

    testsupport::TempDir dir{"password-dialog"};
    std::string folder = dir.path().string();
    CTempFileList temp_files{&folder};
    std::string locked = (dir / "locked.cid").string();
    std::string work_copy;
};

TEST_F(PasswordDialogTest, TextsLayoutAndFirstPlace) {
    CPasswordDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Folivra");
    auto* message = dialog.findChild<QLabel*>(CPasswordDialog::kMessage);
    auto* label = dialog.findChild<QLabel*>(CPasswordDialog::kLabel);
    auto* edit = dialog.findChild<QLineEdit*>(CPasswordDialog::kPassword);
    auto* ok = dialog.findChild<QPushButton*>(CPasswordDialog::kOk);
    auto* cancel = dialog.findChild<QPushButton*>(CPasswordDialog::kCancel);
    ASSERT_TRUE(message && label && edit && ok && cancel);
    EXPECT_EQ(label->text(), "Password");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.font().pointSize(), 9);

    // The layout in dialog units: a box of 170 × 70 with buttons of 50 × 14
    // and an edit of 111 × 15; the message over the label and its edit; OK
    // under the edit's left edge, Cancel beside it.
    EXPECT_NEAR(ok->width(), dialog.width() * 50.0 / 170, 2);
    EXPECT_NEAR(ok->height(), dialog.height() * 14.0 / 70, 2);
    EXPECT_NEAR(edit->width(), dialog.width() * 111.0 / 170, 2);
    EXPECT_NEAR(edit->height(), dialog.height() * 15.0 / 70, 2);
    EXPECT_LT(message->geometry().bottom(), edit->geometry().top());
    EXPECT_LT(label->geometry().right(), edit->geometry().left());
    EXPECT_NEAR(ok->geometry().left(), edit->geometry().left(), 1);
    EXPECT_LT(edit->geometry().bottom(), ok->geometry().top());
    EXPECT_LT(ok->geometry().right(), cancel->geometry().left());
    EXPECT_NEAR(ok->width(), cancel->width(), 1);
    EXPECT_EQ(ok->height(), cancel->height());
    EXPECT_LE(cancel->geometry().right(), edit->geometry().right());
    EXPECT_LT(edit->geometry().right(), dialog.width());

    // Centred on the screen before it was ever moved.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(dialog.GetScreenPosition(),
              QPoint((screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 2));

    std::vector<Prompt> prompts{{std::string("rose"), std::nullopt, {}, {}}};
    Answer(prompts, 0);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.GetPassword(), "rose");
    EXPECT_EQ(prompts[0].shown_at, dialog.GetScreenPosition());
    prompts = {{std::nullopt, std::nullopt, {}, {}}};
    Answer(prompts, 0);
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.GetPassword(), "") << "cancel empties the password";
}

TEST_F(PasswordDialogTest, ThreePromptsThenTheUnlockingGivesUp) {
    const struct {
        const char* what;
        std::vector<std::optional<std::string>> typed;
        int result;
    } cases[] = {
        {"wrong three times", {"rose", "lily", "iris"}, CDocumentUnlocker::kWrongPassword},
        {"cancelled at the third", {"rose", "lily", std::nullopt}, CDocumentUnlocker::kCancelled},
        {"right at the second", {"rose", kPassword}, CDocumentUnlocker::kReady},
    };
    for (const auto& k : cases) {
        std::vector<Prompt> prompts;
        for (const auto& typed : k.typed) prompts.push_back({typed, std::nullopt, {}, {}});
        prompts[0].move_to = QPoint(40, 50);  // where the user leaves it
        std::string path = locked;
        int permitted = -1;
        EXPECT_EQ(UnlockAsking(prompts, path, permitted), k.result) << k.what;
        EXPECT_EQ(prompts[0].message, "") << k.what;
        for (std::size_t i = 1; i < prompts.size(); ++i) {
            EXPECT_EQ(prompts[i].message, kErrorText) << k.what << ", prompt " << i + 1;
            EXPECT_EQ(prompts[i].shown_at, QPoint(40, 50)) << k.what << ", prompt " << i + 1;
        }
        EXPECT_EQ(path != locked, k.result == CDocumentUnlocker::kReady) << k.what;
    }
    EXPECT_EQ(work_copy, "a stored document");
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"locked.cid", "plain.cid"})) << "no work copy is left";
}

}  // namespace
}  // namespace fv
