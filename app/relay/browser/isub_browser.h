#pragma once
// iSubBrowser: a pop-up window for a page that the relay site opens in a
// new window (a link or script aimed at a new window, such as the slip
// print page). Every request gets a window of its own, not a child of the
// main frame; windows its page opens are further pop-ups, independent of
// it. It stands at the top edge of the screen; a page may move its left
// edge and set its width (the page gets that width inside the window), but
// not its top edge or height. It closes when its page closes its window.

#include "platform/forms/screen.h"

class QWebEngineView;
class QWebEnginePage;

namespace orvane {

class iSubBrowser : public platform::forms::Screen {
    Q_OBJECT
public:
    iSubBrowser();

    QWebEngineView* WebBrowser1 = nullptr;
    QWebEnginePage* page() const;

    // A page's request for the window's place and size (pixels).
    void Geometry_Request(const QRect& requested);

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace orvane
