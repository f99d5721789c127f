#include "app/relay/browser/relay_web_page.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>

#include "app/relay/browser/isub_browser.h"
#include "app/relay/relay_site.h"
#include "platform/log/log.h"
#include "platform/net/certificate_check.h"

namespace orvane {

namespace {

// A certificate the system does not trust is taken only for the site's own
// host, and only when its chain leads to an authority the site in use
// names, checked as the upload to the same site checks it: a site usually
// presents its own certificate alone, signed by that authority.
bool named_authority_signed(const QWebEngineCertificateError& error) {
    const Relay_Site site = Relay_Site_In_Use();
    if (site.ca_file.empty() || error.url().host() != QString::fromStdString(site.host)) return false;
    std::vector<std::string> chain;
    for (const QSslCertificate& c : error.certificateChain()) {
        const QByteArray der = c.toDer();
        chain.emplace_back(der.constData(), static_cast<std::size_t>(der.size()));
    }
    std::string why;
    if (platform::net::certificate_chain_trusted(chain, site.host, site.ca_file, &why)) return true;
    platform::log::write("relay",
                         "the site's certificate does not lead to an authority of " + site.ca_file + ": " + why);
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
