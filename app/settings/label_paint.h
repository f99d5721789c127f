#pragma once
// Colours of the labels that draw the layout screens' title bands, rules
// and swatches: background, text and a one-pixel border (none, or a colour),
// set together so that each state of a label is drawn exactly as given.
// A click handler for labels that act as buttons (the colour swatches).

#include <QLabel>
#include <functional>
#include <optional>

#include "platform/forms/colors.h"

namespace orvane {

// No background: the label shows what lies under it.
void Label_Paint(QLabel* label, std::optional<platform::forms::OleColor> back, platform::forms::OleColor fore,
                 std::optional<platform::forms::OleColor> border = std::nullopt);

// A label that runs an action when it is clicked with the left button.
class Click_Label : public QLabel {
public:
    using QLabel::QLabel;
    void Set_Click(std::function<void()> action) { click_ = std::move(action); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> click_;
};

}  // namespace orvane
