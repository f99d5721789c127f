#include "app/online/online_services.h"

#include "app/core/program_services.h"
#include "app/core/system_records.h"
#include "app/online/i_update_chk.h"

namespace orvane {

void Online_Install() {
    Set_Update_Check([] {
        if (System_Rec.Autocheck == 0) i_UpdateChk_Show();
    });
}

}  // namespace orvane
