#pragma once
// A scripted user for modal dialogs, so that tests (and any code that must
// run unattended) can drive message boxes, the open-file dialog and modal
// screens. While a script is installed, each dialog that opens takes the
// script's next step:
//
//   DialogScript script;
//   script.answer(MsgResult::Yes)                 // a message box answers Yes, unseen
//         .choose_file("/data/DATA.mdb")          // an open-file (or choose-folder) dialog
//                                                 // returns this path
//         .act([](QWidget& w) { ... click ... });  // the next dialog opens for real and
//                                                 // this runs once it is up
//
// A dialog whose step does not fit, or that finds no step left, is answered as
// if closed (and a modal screen is hidden at once); it is recorded as
// unanswered, so a test sees it instead of hanging. Scripts nest: the one
// installed last is used.

#include <QWidget>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/message_box.h"

namespace platform::forms {

enum class DialogKind { MessageBox, OpenFile, ChooseFolder, Window };

struct ShownDialog {
    DialogKind kind;
    std::string title;
    std::string text;  // a message box's text; a window's object name
    bool answered;
    // What Enter answers as the dialog opens: the caption of a message box's
    // default button, or of the button a window gives the focus first
    // (another control's object name; empty where nothing has it).
    std::string focused;
};

class DialogScript {
public:
    using Action = std::function<void(QWidget& dialog)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& answer(MsgResult result);
    DialogScript& choose_file(std::string path);
    DialogScript& cancel_file();
    DialogScript& act(Action action);

    // Every dialog met so far, in order.
    const std::vector<ShownDialog>& shown() const { return shown_; }
    std::size_t steps_left() const { return steps_.size(); }
    std::size_t unanswered() const;

    // How long a real dialog opened by act() may stay open before it is
    // closed and recorded as unanswered.
    void set_timeout_ms(int ms) { timeout_ms_ = ms; }

    static DialogScript* active();

    // For the dialog layers: the step for a dialog that is opening.
    struct Step {
        std::optional<MsgResult> answer;
        std::optional<std::optional<std::string>> file;  // a path, or nullopt for cancel
        Action action;
    };
    Step take(DialogKind kind, std::string title, std::string text, std::string focused = {});

    // Closes `dialog` if it is still open when the active script's time is up.
    static void arm_watchdog(QWidget& dialog);

private:
    struct Entry {
        enum Kind { Answer, File, Act } kind;
        MsgResult answer = MsgResult::Ok;
        std::optional<std::string> file;
        Action action;
    };
    static bool fits(const Entry& entry, DialogKind kind);

    std::deque<Entry> steps_;
    std::vector<ShownDialog> shown_;
    DialogScript* outer_ = nullptr;
    int timeout_ms_ = 30000;
};

// Conveniences for actions: the push button of that name, or with that
// caption, inside a dialog is clicked.
bool click_control(QWidget& dialog, std::string_view name);
bool click_button_with_text(QWidget& dialog, std::string_view caption);

// A button's caption as the user reads it, without its mnemonic ("いいえ(&N)"
// is "いいえ").
std::string shown_caption(const QString& caption);
// What `window` gives the focus first: a button by its shown caption, any
// other control by its object name ("" for none).
std::string focused_control(const QWidget& window);

}  // namespace platform::forms
