#include "app/settings/maintenance_actions.h"

#include <QWidget>

#include "app/settings/b_batch.h"
#include "app/settings/f_backup.h"
#include "app/settings/f_ment.h"
#include "app/settings/settings_actions.h"

namespace orvane {

void Maintenance_Actions_Install() {
    Set_Settings_Action("S1", [](QWidget& button) { F_Backup_Show(button.window()); });
    Set_Settings_Action("S2", [](QWidget& button) { B_Batch_Show(button.window()); });
    Set_Settings_Action("S3", [](QWidget& button) { F_Ment_Show(button.window()); });
}

}  // namespace orvane
