#pragma once
// Upload_Box and Download_Box: the boxes in which the shop agrees to a
// support transfer. Borderless and modal, centred on the settings screen,
// white on a black window background (a thin black edge at the right and
// bottom), the conditions of the transfer top to bottom, and the two
// buttons SU1 "承諾する" (runs the transfer, support_transfer.h) and SU2
// "承諾しない" (closes the box).

#include <vector>

#include "app/online/support_mails.h"
#include "platform/forms/screen.h"

class QLabel;
class QPushButton;

namespace orvane {

class Support_Box : public platform::forms::Screen {
public:
    explicit Support_Box(Support_Direction direction);

    Support_Direction Direction() const { return direction_; }

    QPushButton* SU1 = nullptr;
    QPushButton* SU2 = nullptr;

protected:
    void Form_Load() override;

private:
    // Places the texts top to bottom, each as high as its wrapped lines.
    void Stack_Texts();

    Support_Direction direction_;
    std::vector<QLabel*> texts_;
    QLabel* L_Backup1 = nullptr;  // download only
    QLabel* L_Backup2 = nullptr;
};

// Shows Upload_Box or Download_Box modally; returns when it has closed.
void Support_Box_Show(Support_Direction direction);

}  // namespace orvane
