/*
 * Looks the settings screen's parts up by control name on every call and shows, places or hides
 * the progress notice. A part the screen lacks is passed over, not remembered.
 */
#include "app/online/settings_screen_parts.h"

#include <QWidget>

#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

// Where the notice stands on the settings screen, in twips.
constexpr int Notice_Left = 8760;
constexpr int Notice_Top = 6990;

}  // namespace

QWidget* Settings_Anchor(QWidget& screen, std::string_view button) {
    QWidget* found = pf::find_control(&screen, button);
    // Falling back to the screen means the result is never null, so callers can place a message
    // beside it without a check.
    return found ? found : &screen;
}

void Settings_Notice_Show(QWidget& screen, std::string_view title, std::string_view detail) {
    QWidget* box = pf::find_control(&screen, "MSG_Box");
    // Without MSG_Box nothing is filled or shown. A missing label only leaves that text as it was.
    if (!box) return;
    if (QWidget* label = pf::find_control(box, "MSG_Title")) pf::set_control_text(label, title);
    if (QWidget* label = pf::find_control(box, "MSG_Detail")) pf::set_control_text(label, detail);
    box->move(pf::twips_to_pixels(Notice_Left), pf::twips_to_pixels(Notice_Top));
    box->raise();
    box->show();
}

void Settings_Notice_Hide(QWidget& screen) {
    if (QWidget* box = pf::find_control(&screen, "MSG_Box")) box->hide();
}

}  // namespace orvane
