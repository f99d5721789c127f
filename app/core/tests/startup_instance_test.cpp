// One running copy of the program: a second start shows the four-part
// message and ends without opening or writing anything; the running copy
// is left alone.
#include <gtest/gtest.h>

#include <QProcess>

#include "app/core/program/startup.h"
#include "app/core/screens/main_frame.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/simulate.h"
#include "platform/lock/named_lock.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;

const std::string Already_Running =
    "☆☆☆ オルバは既に起動していますよー！２個は無理です。 ☆☆☆\n\n"
    "もし起動していなくてこのメッセージが出る場合は、以下の方法で対処して下さい。\n\n"
    "[Ctrl]と[Alt]を押しながら[Delete]を押します。\n"
    "[ﾀｽｸﾏﾈｰｼﾞｬ]を選択してOrvaneを終了させます。";

class SecondInstance : public program_fixture::ProgramFolder {
protected:
    // The second start, in this process: refused with the message, nothing
    // made or written.
    void expect_refused() {
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_EQ(Main(), 0);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, pf::DialogKind::MessageBox);
        EXPECT_EQ(script.shown()[0].text, Already_Running);
        EXPECT_EQ(Main_Frame::Loaded(), nullptr);
        EXPECT_TRUE(Data_Mdb_Path.empty()) << "no database was looked for";
    }
};

TEST_F(SecondInstance, IsRefusedWhileAnotherCopyHoldsTheInstanceLock) {
    platform::lock::NamedLock running(platform::lock::instance_lock_name("Orvane"));
    ASSERT_TRUE(running.try_lock());
    expect_refused();
    EXPECT_FALSE(fs::exists(platform::registry::file_of(App_Key))) << "the registry is not touched";
    EXPECT_FALSE(fs::exists(pf / "JFTD")) << "no working folder is made";
}

// The real program started in the folder, and a second start beside it.
TEST_F(SecondInstance, TheRealProgramRunningRefusesASecondStart) {
    fs::copy_file(fs::path(ORVANE_BIN_DIR) / "Orvane", pf / "Orvane");
    QProcess first;
    first.setWorkingDirectory(root.path().c_str());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);  // HOME, registry and lock folder of this test
    first.start(QString::fromStdString((pf / "Orvane").string()), {});
    ASSERT_TRUE(first.waitForStarted(pf::simulate::kPatienceMs));

    // Up once it holds the lock and has stored the database folder.
    platform::lock::NamedLock probe(platform::lock::instance_lock_name("Orvane"));
    const bool up = pf::simulate::wait_until([&] {
        if (probe.try_lock()) {
            probe.unlock();
            return false;
        }
        return registry_value("DbPath").has_value();
    });
    ASSERT_TRUE(up) << first.readAllStandardError().toStdString();
    EXPECT_EQ(registry_value("DbPath"), (pf / "DataBase").string()) << "the first start stored the folder";

    expect_refused();
    EXPECT_EQ(first.state(), QProcess::Running) << "the running copy is left alone";
    first.kill();
    first.waitForFinished(pf::simulate::kPatienceMs);
}

}  // namespace
