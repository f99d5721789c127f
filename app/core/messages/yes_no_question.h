#pragma once
// A question of the program's question dialog answered はい or いいえ. It goes
// ahead only on はい: いいえ, Escape, the window closed otherwise and any other
// answer stop, so that a question dismissed in passing never changes what the
// shop holds.

#include <cstdint>
#include <string_view>

#include "app/core/messages/dialogs.h"

class QWidget;

namespace orvane {

// What はい does, which decides the button Enter and Space answer.
enum class Yes_Is {
    // Registers, prints, sends or reads: the focus starts on はい.
    Safe,
    // Deletes, purges, cancels, overwrites or discards what only a backup
    // brings back: the focus starts on いいえ, so Enter and Space stop; はい
    // is one Tab or a click away.
    Destructive,
};

// Asks beside `target` with the buttons はい and いいえ; true only when the
// shop chose はい.
bool Msg_Dialog_Yes(std::string_view title, std::string_view message, QWidget* target, Yes_Is yes,
                    std::int32_t flags = Place_Above_Left_Aligned);

}  // namespace orvane
