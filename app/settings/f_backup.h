#pragma once
// The manual backup screen F_Backup: the user chooses a folder (a mounted
// medium, where other systems offer a drive list) and, after one question,
// compacted copies of DATA.mdb and OldDATA.mdb are written into
// "<folder>/Orvane/yyyymmdd" (Manual_Backup). The folder starts as the one
// holding the program folder, as the drive list started on the program's
// drive. A failure is told beside the run button with the file system's or
// database engine's own text; the screen stays open either way.

#include "platform/forms/screen.h"

class QLabel;
class QLineEdit;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class F_Backup : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit F_Backup(QWidget* owner = nullptr);

protected:
    void Form_Load() override;

private:
    void Drive1_Choose_Click();
    void Command2_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* Drive1 = nullptr;  // the chosen folder
    platform::forms::PictureButton* Drive1_Choose = nullptr;
    QLabel* o_Cap = nullptr;
    platform::forms::PictureButton* Command2 = nullptr;  // run
    platform::forms::PictureButton* Command1 = nullptr;  // back
};

// Shows F_Backup modally over `owner` (the settings screen).
void F_Backup_Show(QWidget* owner);

}  // namespace orvane
