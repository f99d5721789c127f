/*
 * Builds a row of radio buttons inside their own frame and keeps them exclusive with a
 * QButtonGroup whose button ids are the option indexes, so the checked id is the stored value.
 * Set_Value either checks the option for a loaded value or clears them all. It also remembers that
 * value, so Value can return it while nothing is checked. After every toggle and every Set_Value,
 * colour repaints the captions and moves the single tab stop to the chosen option, or to the first
 * option when none is chosen.
 */
#include "app/settings/option_group.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
constexpr pf::OleColor Chosen_Color = 0x000000FF;  // pure red
constexpr int Option_Height = 270;
}  // namespace

Option_Group::Option_Group(QWidget* parent, const char* name, const std::vector<const char*>& captions, int step)
    : QFrame(parent), group_(new QButtonGroup(this)) {
    // The frame takes the group name plus "_Frame", while each option takes the group name with
    // its index.
    pf::name_control(this, std::string(name) + "_Frame");
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), this);
        pf::name_control(option, name, static_cast<int>(i));
        // Option i starts at i * step twips and leaves 30 twips before the next one. With step
        // 1000, option 2 starts at 2000 and is 970 wide.
        pf::set_geometry_twips(option, static_cast<int>(i) * step, 0, step - 30, Option_Height);
        // The button id is the option's index, and that id is what checkedId and Value return.
        group_->addButton(option, static_cast<int>(i));
        options_.push_back(option);
    }
    // The toggle signal fires for the button that lost the check and for the one that gained it.
    // colour reads only the current state, so each run paints the same result.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool) { colour(); });
    // Paints the starting state: nothing is chosen, so the first option holds the tab stop.
    colour();
}

void Option_Group::Set_Value(int value) {
    // Stored even when the value is in range. Value falls back to it only while no option is
    // checked.
    loaded_ = value;
    // With three options, a stored 5 or -1 checks none, and Value keeps returning 5 or -1.
    if (value >= 0 && value < count()) {
        options_[static_cast<std::size_t>(value)]->setChecked(true);
    } else {
        // An exclusive group cannot be emptied while it is exclusive.
        group_->setExclusive(false);
        for (QRadioButton* option : options_) option->setChecked(false);
        group_->setExclusive(true);
    }
    // When no button changes state, no toggle signal fires, so the colours and tab stop are
    // refreshed here directly.
    colour();
}

int Option_Group::Value() const {
    // checkedId is -1 while no button is checked.
    const int chosen = group_->checkedId();
    return chosen >= 0 ? chosen : loaded_;
}

// at throws std::out_of_range for an index outside 0..count()-1.
QRadioButton* Option_Group::option(int index) const { return options_.at(static_cast<std::size_t>(index)); }

// Tab reaches a group at its chosen option (at the first while none is
// chosen); the arrow keys move among the options.
void Option_Group::colour() {
    const bool none = group_->checkedId() < 0;
    for (QRadioButton* option : options_) {
        const bool chosen = option->isChecked();
        pf::set_foreground(option, chosen ? Chosen_Color : pf::kSystemButtonText);
        // With nothing chosen, only the first option takes Tab focus; once option 2 is chosen,
        // only option 2 does.
        option->setFocusPolicy(chosen || (none && option == options_.front()) ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace orvane
