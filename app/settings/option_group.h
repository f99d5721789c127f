#pragma once
// An option group of the settings screen: option buttons Name(0) .. Name(n-1)
// in a frame of their own, the index of the chosen one being the stored
// value. The chosen option's caption is red, the others' the system's
// button-text colour, whether the user or the load chose it. Tab stops at
// the chosen option only; the arrow keys choose among them.

#include <QFrame>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace orvane {

class Option_Group : public QFrame {
    Q_OBJECT
public:
    // The options stand side by side, `step` twips apart.
    Option_Group(QWidget* parent, const char* name, const std::vector<const char*>& captions, int step);

    // Chooses the option of a stored value; a value outside the group
    // chooses none, and Value keeps giving it, so a confirm stores what was
    // there.
    void Set_Value(int value);
    // The index of the chosen option (the value Set_Value gave while none
    // is chosen).
    int Value() const;

    QRadioButton* option(int index) const;
    int count() const { return static_cast<int>(options_.size()); }

private:
    // Captions' colours and the group's one tab stop.
    void colour();

    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> options_;
    int loaded_ = 0;
};

}  // namespace orvane
