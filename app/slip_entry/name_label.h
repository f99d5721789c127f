#pragma once
// A label that shows the name of the code typed beside it: a grey box with a
// single border. A name longer than the box is drawn smaller rather than cut
// ("アレンジメント" in the goods-kind box), as the code masters take names
// far longer than any box. A click on it is reported, so that a code field
// too narrow to be clicked can be reached through its name.

#include "platform/forms/fit_label.h"

namespace orvane {

class Name_Label : public platform::forms::FitLabel {
    Q_OBJECT
public:
    explicit Name_Label(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace orvane
