/*
 * A top-level pop-up holding one web view. Its page is the one that Relay_Web_Page::createWindow
 * returns to the engine. The view is kept over the whole window on every resize. A page's geometry
 * requests may move the left edge and set the width, but the top stays at 0 and the height is
 * kept. The page's window.close unloads the screen.
 */
#include "app/relay/browser/isub_browser.h"

#include <QWebEngineView>

#include "app/relay/browser/relay_web_page.h"
#include "platform/forms/control_names.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
constexpr int Width_Twips = 12210;
constexpr int Height_Twips = 10500;
}  // namespace

iSubBrowser::iSubBrowser() : Screen("iSubBrowser", nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral(" オルバ ブラウザ (ダイアログ)"));
    pf::resize_twips(this, Width_Twips, Height_Twips);
    WebBrowser1 = new QWebEngineView(this);
    pf::name_control(WebBrowser1, "WebBrowser1");
    auto* page = new Relay_Web_Page(WebBrowser1);
    WebBrowser1->setPage(page);
    WebBrowser1->setGeometry(rect());
    // Requests from script (moveTo, resizeTo and the like) arrive here in pixels.
    connect(page, &QWebEnginePage::geometryChangeRequested, this, &iSubBrowser::Geometry_Request);
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this] { unload(); });
}

QWebEnginePage* iSubBrowser::page() const { return WebBrowser1->page(); }

// Pins the top edge at 0 on load and keeps the horizontal position.
void iSubBrowser::Form_Load() { move(x(), 0); }

// The browser always fills the window from its top-left corner.
void iSubBrowser::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    WebBrowser1->setGeometry(rect());
}

void iSubBrowser::Geometry_Request(const QRect& requested) {
    // The frame lies outside the widget: the page gets its width inside it.
    if (requested.width() > 0) resize(requested.width(), height());
    // A request of (100, 50, 600, 400) leaves x 100, y 0, a width of 600 and the height unchanged.
    move(requested.x(), 0);
}

}  // namespace orvane
