#pragma once
// i_Browser: the relay site in an embedded browser, for the order inquiry
// of one relay slip (Browser_Rec). It logs in with the shop's relay
// account, leaves the matrix-card (random-number) page to the user, goes on
// to the order-history search, searches the slip, opens its details and
// writes the relay slip number and open key found there into the open slip
// screens that show that slip (Cdno_Update). Every step follows from the
// address of the page that finished loading; a page without the expected
// form or field ends its step silently, and the page stays as the site
// delivered it. When the user opens the member search, it searches the
// whole member list. Pages opened in new windows go to pop-up windows
// (iSubBrowser). The window stores nothing and closes only through B3.

#include <QString>
#include <cstdint>

#include "app/relay/relay_pages.h"
#include "platform/forms/screen.h"

class QFrame;
class QLabel;
class QPushButton;
class QWebEngineView;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class i_Browser : public platform::forms::Screen {
    Q_OBJECT
public:
    i_Browser();

    QFrame* WebFrame1 = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QLabel* WaitF = nullptr;
    QFrame* F_Teisei = nullptr;
    QLabel* L_ESP = nullptr;
    QPushButton* ESP = nullptr;
    platform::forms::PictureButton* B3 = nullptr;

    // The step of the page that finished loading at `address`.
    void Page_Action(Relay_Page page);

signals:
    // After the step of a page has run (or found nothing to do).
    void Page_Done(int page);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, platform::forms::UnloadMode mode) override;
    void Form_Unload(int& cancel) override;

private:
    void build();
    void Document_Complete(bool ok);
    void Render_Ended(int status, int exit_code);
    void run(const QString& script, Relay_Page page);
    void Login();
    void Random_Number();
    void Search();
    void Result();
    void Details();
    void Member_Search();

    // The slip the last search was for: the numbers a details page shows
    // are written only into a screen that shows this slip.
    std::int64_t inquiry_dno_ = 0;
};

inline constexpr const char* Browser_Page_Ended =
    "JFTDのWebの表示が異常終了しました。\r\n[閉じる]でブラウザを閉じて、開き直してください。";

// Shows the browser for the request in Browser_Rec; an open browser comes
// to the front and applies the new request to the pages that load from then
// on. A blank start page (JFTDurl) opens nothing; a browser that cannot
// start is a message (Web_Engine_Start).
void i_Browser_Show();

}  // namespace orvane
