#pragma once
// How the unlocking asks a user for a document's password. The engine has
// no windows: the controls give it a prompt of their own (a Qt dialog, made
// when it is first needed and kept for the repeated prompts of one
// unlocking, so that a repeated prompt can say that the last password was
// wrong and appear where the user left the last one).

#include <string>

namespace fv {

class CPasswordPrompt {
public:
    virtual ~CPasswordPrompt() = default;
    // Shows the prompt: true with the text typed when the user confirms,
    // false when the user cancels.
    virtual bool AskPassword(std::string& password) = 0;
};

}  // namespace fv
