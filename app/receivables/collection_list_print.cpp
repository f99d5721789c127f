#include "app/receivables/collection_list_print.h"

#include "app/core/dialogs.h"
#include "app/receivables/receivables_services.h"

namespace orvane {

void Mikaishu_List_Print(QWidget* button) {
    std::string message = kReportPrintNotAvailable;
    Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
}

void KaishuYotei_List_Print(QWidget* button) { Mikaishu_List_Print(button); }

}  // namespace orvane
