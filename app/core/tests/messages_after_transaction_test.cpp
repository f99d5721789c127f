// Messages raised inside a database transaction are shown only once it has
// ended: while they wait for the user, another process writes the same file
// (the sqlite3 shell, which waits for no lock and fails on one).
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/messages_after_transaction.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

namespace pf = platform::forms;
namespace db = platform::db;
using namespace orvane;

// One program connection, `data`, creates DATA.mdb with T_NOTE. Inside each dialog, the sqlite3
// shell, a separate process, inserts into and counts the same file.
class MessagesAfterTransaction : public ::testing::Test {
protected:
    // Once per suite, so widgets can be created before any test shows a dialog.
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override { data.execute("CREATE TABLE T_NOTE (N INTEGER)"); }

    // Closes each dialog as it comes up, after another process has written
    // the file and counted its rows.
    void answer_after_a_write(pf::DialogScript& script, int dialogs) {
        for (int i = 0; i < dialogs; ++i)
            script.act([this](QWidget& dialog) {
                // The shell waits for no lock, so an exit code of 0 here means the program's
                // transaction had already ended when the dialog came up.
                writes.push_back(
                    testsupport::sqlite3(file.string(), "INSERT INTO T_NOTE VALUES (0); SELECT COUNT(*) FROM T_NOTE"));
                // A message box is closed by its OK button; a dialog without one is closed through
                // its cmdButtons control.
                if (!pf::click_button_with_text(dialog, "OK")) pf::click_control(dialog, "cmdButtons");
            });
    }
    std::string count() const { return testsupport::sqlite3(file.string(), "SELECT COUNT(*) FROM T_NOTE").out; }

    testsupport::TempDir dir;
    std::filesystem::path file = dir / "DATA.mdb";
    db::Database data{file, db::OpenMode::Create};
    std::vector<testsupport::ProcessResult> writes;
};

TEST_F(MessagesAfterTransaction, ShownAfterTheCommitWhileTheFileIsFree) {
    pf::DialogScript script;
    answer_after_a_write(script, 2);
    {
        db::Transaction tx = data.begin(db::TxMode::Immediate);
        data.execute("INSERT INTO T_NOTE VALUES (1)");
        Message_Box_After_Transaction("売掛残を計算できませんでした。", "売掛残", pf::MsgIcon::Exclamation);
        Err_Dialog_After_Transaction("印刷できませんでした。", nullptr, Place_Above_Left_Aligned);
        // Both calls only queue their messages while the transaction is open.
        EXPECT_TRUE(script.shown().empty()) << "nothing while the transaction holds the file";
        tx.commit();
    }
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::MessageBox);
    EXPECT_EQ(script.shown()[0].title, "売掛残");
    EXPECT_EQ(script.shown()[0].text, "売掛残を計算できませんでした。");
    // The error dialog shows the text MSG_Err_Dialog rather than the text passed in, and it comes
    // second, after the box raised first.
    EXPECT_EQ(script.shown()[1].text, "MSG_Err_Dialog") << "in the order raised";
    EXPECT_EQ(script.unanswered(), 0u);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].exit_code, 0) << "another process writes while the message is up";
    // The first shell run counts 2: the row just committed plus its own insert.
    EXPECT_EQ(writes[0].out, "2\n") << "and sees the committed row";
    EXPECT_EQ(writes[1].exit_code, 0);
    // One committed row plus one insert from each of the two shell runs makes 3.
    EXPECT_EQ(count(), "3\n");
}

TEST_F(MessagesAfterTransaction, ShownAfterARollbackAndAtOnceWithoutATransaction) {
    pf::DialogScript script;
    answer_after_a_write(script, 2);
    auto* target = new QWidget;
    {
        db::Transaction tx = data.begin(db::TxMode::Immediate);
        data.execute("INSERT INTO T_NOTE VALUES (1)");
        Err_Dialog_After_Transaction("保存できませんでした。", target, Place_Above_Left_Aligned);
        // The queued balloon outlives its target, so the dialog must not rely on the target still
        // existing.
        delete target;  // gone before the balloon shows: shown without it
        EXPECT_TRUE(script.shown().empty());
    }  // rolled back
    // Leaving the block without commit rolls back, and the queued dialog is then shown.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(writes.at(0).exit_code, 0);
    // The shell's count of 1 is only its own insert.
    EXPECT_EQ(writes.at(0).out, "1\n") << "the rolled-back row is not there";

    // With no transaction open, the message shows immediately and is answered by the script's
    // second action.
    Message_Box_After_Transaction("終了しました。");
    EXPECT_EQ(script.shown().size(), 2u) << "no transaction open: shown at once";
    EXPECT_EQ(script.unanswered(), 0u);
}

}  // namespace
