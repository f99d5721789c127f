#include "app/core/database_paths.h"
#include "app/core/date_routines.h"
#include "app/core/system_records.h"
#include "app/settings/layout_test_print.h"

namespace orvane {

std::string Print_Slip_Nohinsho(Sample_Slip_Kind kind) {
    Sample_Slip_Write(Temp_Db(), kind, System_Rec.Kno, Today());
    return "テスト印刷の準備ができていません。";
}

}  // namespace orvane
