#pragma once
// A drop-down filter of the receivables screens (a balance kind, a payment
// method, a month): a list without typing, light red while it has the
// focus, white otherwise; Enter moves the focus to the field after it and
// Shift+Enter to the field before it, which the screen names.

#include <QComboBox>

namespace orvane {

class Drop_Down_Filter : public QComboBox {
    Q_OBJECT
public:
    Drop_Down_Filter(QWidget* screen, const char* name);

    // Where Enter (next) and Shift+Enter (previous) move the focus.
    void Set_Enter_Targets(QWidget* next, QWidget* previous);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint(std::uint32_t color);

    QWidget* next_ = nullptr;
    QWidget* previous_ = nullptr;
};

}  // namespace orvane
