// Every event the application delivers is one action of the user for the
// waits on another program's database lock (held here by a second process):
// a click whose handler reads the held file again and again waits once; a
// modal window the handler opens delivers actions of its own, whose button
// waits in full again, and the handler goes on after it as it was, without
// waiting again for the lock it gave up on; so are the clicks a handler
// lets through with do_events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/db/busy_wait.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/modal.h"
#include "platform/forms/simulate.h"
#include "testsupport/database_lock.h"
#include "testsupport/testsupport.h"

namespace {

namespace db = platform::db;
namespace pf = platform::forms;

// A read of the held file: how many waits it gave up ("0" when it failed at
// once), "read" when the file could be read.
std::string read_once(db::Database& data) {
    const std::uint64_t before = db::busy_waits_given_up();
    try {
        data.scalar("SELECT count(*) FROM T");
        return "read";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.busy()) << e.what();
    }
    return std::to_string(db::busy_waits_given_up() - before);
}

TEST(UserActions, AClickWaitsOnceAndAModalWindowsButtonsAreActionsOfTheirOwn) {
    pf::ensure_application();
    testsupport::TempDir dir("actions");
    const std::filesystem::path file = dir.path() / "DATA.mdb";
    db::Database(file, db::OpenMode::Create).execute("CREATE TABLE T (X)");
    db::Database data(file);
    testsupport::HeldDatabaseLock other_clerk(file, testsupport::HeldDatabaseLock::Kind::Exclusive);

    QWidget screen;
    auto* open = new QPushButton(QStringLiteral("open"), &screen);
    QWidget dialog;
    auto* inner = new QPushButton(QStringLiteral("inner"), &dialog);
    (new QVBoxLayout(&dialog))->addWidget(inner);
    std::vector<std::string> reads;
    QObject::connect(open, &QPushButton::clicked, [&] {
        for (int i = 0; i < 3; ++i) reads.push_back(read_once(data));
        pf::run_modal(&dialog);
        reads.push_back(read_once(data));
    });
    QObject::connect(inner, &QPushButton::clicked, [&] {
        reads.push_back(read_once(data));
        dialog.hide();
    });
    screen.show();
    ASSERT_TRUE(pf::simulate::wait_active(&screen));

    pf::DialogScript script;
    script.set_timeout_ms(pf::simulate::kPatienceMs);
    script.act([&](QWidget&) { pf::simulate::mouse_click(inner); });
    pf::simulate::mouse_click(open);

    EXPECT_EQ(reads, (std::vector<std::string>{"1", "0", "0", "1", "0"}))
        << "the click's first read waits, its others fail at once; the modal window's button waits again; "
           "after the window the click still fails at once";
    EXPECT_EQ(script.unanswered(), 0u);
    other_clerk.release();
    EXPECT_EQ(read_once(data), "read");
}

// Clicks the clerk made while a handler ran, let through by its do_events
// (the hourglass's "let pending window messages run"), are the clerk's
// own: each waits for the lock as a click does, whatever the running
// handler gave up on, and the other clerk letting go meanwhile lets all of
// them save. Before, they joined the handler's action and each was refused
// at once.
TEST(UserActions, ClicksLetThroughByDoEventsAreActionsOfTheirOwn) {
    pf::ensure_application();
    testsupport::TempDir dir("actions");
    const std::filesystem::path file = dir.path() / "DATA.mdb";
    db::Database(file, db::OpenMode::Create).execute("CREATE TABLE T (X)");
    db::Database data(file);
    testsupport::HeldDatabaseLock other_clerk(file, testsupport::HeldDatabaseLock::Kind::Exclusive);

    QWidget screen;
    auto* work = new QPushButton(QStringLiteral("work"), &screen);
    auto* save = new QPushButton(QStringLiteral("save"), &screen);
    auto* layout = new QVBoxLayout(&screen);
    layout->addWidget(work);
    layout->addWidget(save);
    constexpr int kClicks = 8;
    std::vector<std::string> reads;
    QObject::connect(work, &QPushButton::clicked, [&] {
        reads.push_back(read_once(data));
        // The clerk clicks "save" meanwhile, again and again.
        const QPointF at = QRectF(save->rect()).center();
        for (int i = 0; i < kClicks; ++i)
            for (const auto& [type, buttons] :
                 {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                  std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}})
                QCoreApplication::postEvent(save, new QMouseEvent(type, at, save->mapToGlobal(at), Qt::LeftButton,
                                                                  buttons, Qt::NoModifier));
        pf::do_events();
    });
    QObject::connect(save, &QPushButton::clicked, [&] {
        other_clerk.release_soon();  // the other clerk is done a moment later
        const std::string read = read_once(data);
        reads.push_back(read);
        if (read == "read") data.execute("INSERT INTO T VALUES (1)");
    });
    screen.show();
    ASSERT_TRUE(pf::simulate::wait_active(&screen));

    pf::simulate::mouse_click(work);

    ASSERT_EQ(reads.size(), 1u + kClicks);
    EXPECT_EQ(reads[0], "1") << "the running handler gave up";
    EXPECT_EQ(std::vector<std::string>(reads.begin() + 1, reads.end()), std::vector<std::string>(kClicks, "read"))
        << "each click waited for the lock to go, none was refused at once";
    EXPECT_EQ(data.scalar("SELECT count(*) FROM T"), db::Value(std::int64_t{kClicks}));
}

}  // namespace
