#pragma once
// What the slip screen's commands use of the subsystems that come after it:
// slip printing, the copy picker and the relay upload. Each of those
// subsystems installs its entry here when it is built into the program;
// until then the commands tell the user plainly that the function is not
// available yet, and a slip being saved is stored either way.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/slip_entry/relay_slip_state.h"

class QWidget;

namespace orvane {

struct Slip_Services {
    // Prints Slip_Save_Rec.Dno as Slip_Save_Rec.Print_Kind; "" when printed,
    // otherwise the error text to show.
    std::function<std::string()> Print_Slip;
    // Shows the copy picker modally; it leaves the pick in Copy_Dno.
    std::function<void()> B_Copy_List;
    // Fills the upload work table with the relay slips of group n; true
    // when it wrote any.
    std::function<bool(std::int64_t)> JFTD_Hachu_Upload_Select;
    // The slips the work table holds ticked, in the state they were chosen.
    std::function<std::vector<Relay_Slip_State>()> JFTD_Hachu_Upload_Chosen;
    // Takes slips out of the send: their rows of the work table unticked.
    std::function<void(const std::vector<std::int64_t>&)> JFTD_Hachu_Upload_Leave_Out;
    // Sends the work table and reports the outcome itself.
    std::function<void()> JFTD_Hachu_Upload;
};

// The installed entries (empty until their subsystems install them).
Slip_Services& Installed_Slip_Services();

// The texts shown while a function is missing.
inline constexpr const char* kPrintNotAvailable = "印刷機能はまだ利用できません。伝票は登録されました。";
inline constexpr const char* kSendNotAvailable = "送信機能はまだ利用できません。伝票は登録されました。";
inline constexpr const char* kCopyListNotAvailable = "伝票の一覧はまだ利用できません。";

// The printer's answer, or kPrintNotAvailable when printing is missing.
std::string Print_Slip();

// Copy_Dno = 0, then the picker. Without a picker the user is told so
// (above `target`) and Copy_Dno stays 0.
void B_Copy_List_Show(QWidget* target);

// The slips of a group as the screen that sends it showed them.
struct Relay_Send_Shown {
    std::vector<Relay_Slip_State> group;
};

// The send of relay group n after its slips are stored: the upload when the
// selection found anything. Slips of the group the site already holds an
// order for go again only when the shop, asked (above `target`) from the
// slips as the selection found them, says so; that state is the one the
// send then holds them to. When it says no, the group's other slips go
// without them; when it cancels (Escape), nothing goes. A screen that showed the group hands what it showed, so
// that a slip sent since is named as such. Without a relay client the user
// is told so (above `target`).
void Relay_Send(std::int64_t n, QWidget* target, const std::optional<Relay_Send_Shown>& shown = std::nullopt);

}  // namespace orvane
