#include "app/relay/sending_notice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <thread>

#include "platform/forms/fonts.h"
#include "platform/forms/hourglass.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

class Sending_Notice : public QDialog {
public:
    // Without a parent: the notice lives on the stack and must not go with
    // a window closed meanwhile; it is placed over `over` instead.
    explicit Sending_Notice(const QWidget* over)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(Sending_Notice_Name);
        setWindowTitle(QStringLiteral("送信中"));
        setWindowModality(Qt::ApplicationModal);
        auto* text = new QLabel(QString::fromUtf8(Sending_Notice_Text), this);
        text->setObjectName("Label1");
        text->setAlignment(Qt::AlignCenter);
        text->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 12));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(36, 24, 36, 24);
        layout->addWidget(text);
        setFixedSize(sizeHint());
        if (over) move(over->frameGeometry().center() - rect().center());
    }
    void finish() {
        finished_ = true;
        hide();
    }

protected:
    void reject() override {}  // Esc leaves it up
    void closeEvent(QCloseEvent* event) override {
        if (!finished_) event->ignore();
    }

private:
    bool finished_ = false;
};

}  // namespace

void Run_While_Sending(const std::function<void()>& work) {
    pf::HourglassScope busy;
    pf::set_hourglass(true);
    Sending_Notice notice(QApplication::activeWindow());
    notice.show();

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: reaches the loop even when the work ends before it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    notice.finish();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orvane
