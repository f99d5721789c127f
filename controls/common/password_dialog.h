#pragma once
// CPasswordDialog: the small modal dialog in which a user types the
// password of a locked document. A message line (empty at the first
// prompt, "Password Error. Please Try Again." at every later one), the
// "Password" label with its masked edit, OK and Cancel, laid out in dialog
// units (a quarter of the font's average character width, an eighth of its
// height) as a 170 × 70 unit box. It first appears centred on the screen,
// then where the user left it.

#include <QDialog>
#include <QPoint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fv {

class CPasswordDialog : public QDialog {
public:
    // Object names of the dialog's controls (their control ids).
    static constexpr const char* kMessage = "10001";
    static constexpr const char* kOk = "1";
    static constexpr const char* kCancel = "2";
    static constexpr const char* kLabel = "-1";
    static constexpr const char* kPassword = "10000";

    explicit CPasswordDialog(QWidget* owner);

    // Shows the dialog until the user closes it: kIdOk (the password is
    // what was typed) or kIdCancel (the password is empty).
    int DoModal();
    const std::string& GetPassword() const { return password_; }
    // Where the dialog appears next (its frame's top-left corner).
    QPoint GetScreenPosition() const { return position_; }

    void accept() override;
    void reject() override;

private:
    // A rectangle in dialog units as pixels of the dialog's font.
    QRect ToPixels(int left, int top, int right, int bottom) const;

    QLabel* message_;
    QLineEdit* edit_;
    std::string password_;
    QPoint position_;
    bool shown_before_ = false;
    int base_x_ = 0;
    int base_y_ = 0;
};

}  // namespace fv
