#include "app/relay/browser/relay_web_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>

#include "app/relay/browser/isub_browser.h"
#include "app/relay/relay_site.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

// A certificate the system does not trust is taken only for the site's own
// host, and only when it or an authority above it is one the site in use
// names.
bool named_authority_signed(const QWebEngineCertificateError& error) {
    const Relay_Site& site = Relay_Site_In_Use();
    if (site.ca_file.empty() || error.url().host() != QString::fromStdString(site.host)) return false;
    QFile file(QString::fromStdString(site.ca_file));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QSslCertificate> trusted = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    for (const QSslCertificate& c : error.certificateChain())
        if (trusted.contains(c)) return true;
    return false;
}

}  // namespace

Relay_Web_Page::Relay_Web_Page(QObject* parent) : QWebEnginePage(Relay_Profile(), parent) {
    connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        if (named_authority_signed(error)) {
            error.acceptCertificate();
            return;
        }
        platform::log::write("relay", "relay site certificate refused: " + error.url().toString().toStdString() + ": " +
                                          error.description().toStdString());
        error.rejectCertificate();
    });
}

QWebEnginePage* Relay_Web_Page::createWindow(WebWindowType) {
    auto* popup = new iSubBrowser;
    popup->show_modeless();
    return popup->page();
}

QWebEngineProfile* Relay_Profile() {
    Relay_Browser_Prepare();
    static QWebEngineProfile* profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

void Relay_Browser_Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    const Relay_Site& site = Relay_Site_In_Use();
    if (site.address.empty()) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --host-resolver-rules=\"MAP " + QByteArray::fromStdString(site.host) + " " +
             QByteArray::fromStdString(site.address) + "\"";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace orvane
