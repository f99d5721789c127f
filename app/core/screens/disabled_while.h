#pragma once
// A button disabled while its command runs (a save, so that a double click
// cannot start it twice) or while the modal screen it opened is up (a
// picker, the postal-code browser), and enabled again however that ends.

#include <QPointer>
#include <QWidget>

namespace orvane {

class Disabled_While {
public:
    explicit Disabled_While(QWidget* button) : button_(button) {
        if (button_) button_->setEnabled(false);
    }
    ~Disabled_While() {
        if (button_) button_->setEnabled(true);
    }
    Disabled_While(const Disabled_While&) = delete;
    Disabled_While& operator=(const Disabled_While&) = delete;

private:
    // The screen may be closed while its modal screen is up.
    QPointer<QWidget> button_;
};

}  // namespace orvane
