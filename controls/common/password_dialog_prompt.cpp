/*
 * Creates the password dialog at the first prompt, reuses it for later prompts, and deletes it
 * along with the prompt.
 */
#include "controls/common/password_dialog_prompt.h"

#include "engine/base/message_box.h"

namespace fv {

CPasswordDialogPrompt::~CPasswordDialogPrompt() { delete dialog_.data(); }

bool CPasswordDialogPrompt::AskPassword(std::string& password) {
    if (!dialog_) dialog_ = new CPasswordDialog(owner_.data());
    if (dialog_->DoModal() != kIdOk) return false;
    password = dialog_->GetPassword();
    return true;
}

}  // namespace fv
