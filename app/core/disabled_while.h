#pragma once
// A button disabled while the modal screen it opened is up (a picker, the
// postal-code browser), and enabled again however that screen ends.

#include <QAbstractButton>
#include <QPointer>

namespace orvane {

class Disabled_While {
public:
    explicit Disabled_While(QAbstractButton* button) : button_(button) {
        if (button_) button_->setEnabled(false);
    }
    ~Disabled_While() {
        if (button_) button_->setEnabled(true);
    }
    Disabled_While(const Disabled_While&) = delete;
    Disabled_While& operator=(const Disabled_While&) = delete;

private:
    // The screen may be closed while its modal screen is up.
    QPointer<QAbstractButton> button_;
};

}  // namespace orvane
