/*
 * Shows a modeless progress dialog for a page-by-page search and reports a cancel back to it. The
 * constructor builds two labels named by their item numbers and a Cancel button named "2" that
 * sets cancelled_ and hides the dialog. Start resets the page and the cancel flag and shows the
 * dialog. Begin only replaces the title and the page count. ShowPage moves the page, and Cancelled
 * lets events run before answering.
 */
#include "controls/view/search_progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/view/view_strings.h"

namespace fv {

CSearchProgressDialog::CSearchProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SearchProgress"));
    setWindowTitle(QString::fromStdString(LoadViewString(kStrFinding)));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    document_ = new QLabel(this);
    document_->setObjectName(QString::number(kDocumentItem));
    document_->setAlignment(Qt::AlignCenter);
    document_->setWordWrap(true);
    page_ = new QLabel(this);
    page_->setObjectName(QString::number(kPageItem));
    page_->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton(QString::fromStdString(LoadViewString(kStrCancel)), this);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(document_);
    layout->addWidget(page_);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    // The flag is set before hiding, so ShowPage will not show the dialog again and Cancelled
    // answers true from then on.
    connect(cancel, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        hide();
    });
}

void CSearchProgressDialog::Start(const std::string& title, std::int32_t page_count) {
    title_ = title;
    count_ = page_count;
    current_ = 0;
    cancelled_ = false;
    UpdateProgress();
    show();
}

void CSearchProgressDialog::UpdateProgress() {
    document_->setText(QString::fromStdString(title_));
    page_->setText(QStringLiteral("%1/%2").arg(current_).arg(count_));
}

bool CSearchProgressDialog::PumpMessages() {
    // After a cancel no more events are run, but a quitting application is still reported.
    if (!cancelled_) QCoreApplication::processEvents();
    return QCoreApplication::closingDown();
}

// Unlike Start, this keeps current_ and cancelled_ and does not show the dialog.
void CSearchProgressDialog::Begin(const std::string& document_path, std::int32_t page_count) {
    title_ = document_path;
    count_ = page_count;
    UpdateProgress();
}

void CSearchProgressDialog::ShowPage(std::int32_t page) {
    current_ = page;
    UpdateProgress();
    // A dialog hidden by Cancel stays hidden. repaint draws the new page text at once, without
    // waiting for the search to return to the event loop.
    if (!isVisible() && !cancelled_) show();
    repaint();
}

bool CSearchProgressDialog::Cancelled() { return PumpMessages() || cancelled_; }

}  // namespace fv
