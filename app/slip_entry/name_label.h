#pragma once
// A label that shows the name of the code typed beside it: a grey box with a
// single border. A click on it is reported, so that a code field too narrow
// to be clicked can be reached through its name.

#include <QLabel>

namespace orvane {

class Name_Label : public QLabel {
    Q_OBJECT
public:
    explicit Name_Label(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace orvane
