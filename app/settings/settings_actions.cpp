/*
 * Keeps a process-wide registry of button actions keyed by control name. Set_Settings_Action fills
 * it, and Settings_Action_Run consults it on each click. A click on a button with no entry shows a
 * message dialog headed by the button's text.
 */
#include "app/settings/settings_actions.h"

#include <QAbstractButton>
#include <map>
#include <string>

#include "app/core/messages/dialogs.h"
#include "app/core/screens/pending_screen.h"

namespace orvane {
namespace {

std::map<std::string, Settings_Action, std::less<>>& actions() {
    // A function-local static is built on its first use, whichever of the two functions calls it
    // first.
    static std::map<std::string, Settings_Action, std::less<>> installed;
    return installed;
}

}  // namespace

void Set_Settings_Action(std::string_view button, Settings_Action action) {
    // An empty action erases the entry. Removing a name that was never installed does nothing.
    if (action)
        actions()[std::string(button)] = std::move(action);
    else if (const auto found = actions().find(button); found != actions().end())
        actions().erase(found);
}

void Settings_Action_Run(QWidget& button) {
    const std::string name = button.objectName().toStdString();
    if (const auto found = actions().find(name); found != actions().end()) {
        // A copy: the action may install another one while it runs.
        const Settings_Action action = found->second;
        action(button);
        return;
    }
    const auto* pressed = qobject_cast<QAbstractButton*>(&button);
    // A widget that is not a button falls back to its object name for the caption.
    const std::string caption = pressed ? pressed->text().toStdString() : name;
    Msg_Dialog_Show(caption, Pending_Screen_Text(caption), &button, Place_Above_Left_Aligned, "閉じる");
}

}  // namespace orvane
