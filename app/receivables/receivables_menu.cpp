/*
 * Wires the receivables screens into the menu entries and the customer detail screen. The payment
 * entry adapts a three-argument call to Nyukin_Show. The ledger build is wrapped in Hourglass
 * calls, and a non-empty failure text is shown in a message box.
 */
#include "app/receivables/receivables_menu.h"

#include "app/core/messages/dialogs.h"
#include "app/core/screens/menu_entries.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "app/receivables/b_nyukin.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/collection_lists.h"
#include "app/receivables/motocho.h"
#include "app/receivables/nyukin_show.h"
#include "platform/forms/message_box.h"

namespace orvane {

namespace {
constexpr int Menu_Payments = 5;
constexpr int Menu_Month_End = 6;
constexpr int Menu_Collections = 7;
}  // namespace

void Receivables_Menu_Install() {
    Set_Menu_Opener(Menu_Payments, B_Nyukin_Show);
    Set_Menu_Opener(Menu_Month_End, B_Urikake_List_Show);
    Set_Menu_Opener(Menu_Collections, Mikaishu_Show);
    // The source is left at its default, Current, so this path opens only payments in DATA.mdb.
    Set_Ment_Payment_Entry([](int mode, std::int64_t tscd, std::int64_t nno) { Nyukin_Show(mode, tscd, nno); });
    Set_Motocho_Data_Create([](std::int64_t code) {
        Hourglass(-1);
        const std::string failure = Motocho_Data_Create(code);
        // Hourglass(0) comes before the message box, so it is not left set while the message
        // waits.
        Hourglass(0);
        if (!failure.empty())
            platform::forms::message_box(failure, platform::forms::MsgButtons::Ok, "得意先元帳",
                                         platform::forms::MsgIcon::Exclamation);
    });
}

}  // namespace orvane
