#pragma once
// The unlocking's prompt as the password dialog: the dialog is made at the
// first prompt and kept for the repeated ones of the same unlocking (it
// then says that the password was wrong and appears where the user left
// it); it goes with the prompt.
//
//   CPasswordDialogPrompt prompt(main_window);
//   const int result = unlocker.DoUnlock("", &prompt, path, print_permitted);

#include <QPointer>

#include "controls/common/password_dialog.h"
#include "engine/docprint/password_prompt.h"

namespace fv {

class CPasswordDialogPrompt : public CPasswordPrompt {
public:
    explicit CPasswordDialogPrompt(QWidget* owner) : owner_(owner) {}
    ~CPasswordDialogPrompt() override;
    CPasswordDialogPrompt(const CPasswordDialogPrompt&) = delete;
    CPasswordDialogPrompt& operator=(const CPasswordDialogPrompt&) = delete;

    bool AskPassword(std::string& password) override;
    // Null before the first prompt.
    CPasswordDialog* GetDialog() const { return dialog_.data(); }

private:
    QPointer<QWidget> owner_;
    // Owned, unless the owner window went first and took it along.
    QPointer<CPasswordDialog> dialog_;
};

}  // namespace fv
