#pragma once
// The web page of the relay-site windows: every page the site opens in a
// new window loads in a pop-up window of the program's own (iSubBrowser),
// and the site's certificate is checked against the system's authorities
// or, where the site in use names one (tests), against that authority.
// All windows share one profile that keeps nothing on disk.

#include <QWebEnginePage>

class QWebEngineProfile;

namespace orvane {

class Relay_Web_Page : public QWebEnginePage {
    Q_OBJECT
public:
    explicit Relay_Web_Page(QObject* parent = nullptr);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// The profile of the relay windows.
QWebEngineProfile* Relay_Profile();

// Before the first relay window: the site's host is sent to the address
// the site in use names (tests), through the browser engine's own flags.
void Relay_Browser_Prepare();

}  // namespace orvane
