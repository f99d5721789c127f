#pragma once
// The purge screen B_Batch: four options, each a check box with its month
// count, purge destinations and cash customers without slips for that
// long, credit customers without slips whose balance is settled, and old
// cash-sale slips, over DATA.mdb and OldDATA.mdb after one question. The
// confirmed run happens wholly or not at all (Data_Purge_Run); a failure is
// told beside the run button, which leaves the screen open.

#include "platform/forms/screen.h"

class QCheckBox;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class In_Numeric;

// False while the purge screen is open and after it closed without a run;
// True once a confirmed run has finished. The settings screen counts its
// data again when it is True after the screen closed.
extern bool Batch_Done;

class B_Batch : public platform::forms::Screen {
    Q_OBJECT
public:
    explicit B_Batch(QWidget* owner = nullptr);

    static constexpr int Options = 4;

protected:
    void Form_Load() override;

private:
    void build_options();
    void B1_Click();
    void tell(const std::string& message);

    QCheckBox* Check1[Options] = {};
    In_Numeric* In_Month[Options] = {};
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* EXIT = nullptr;
};

// Shows B_Batch modally over `owner` (the settings screen); Batch_Done
// tells afterwards whether data was purged.
void B_Batch_Show(QWidget* owner);

}  // namespace orvane
