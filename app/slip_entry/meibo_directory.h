#pragma once
// The way to the relay member directory (J_MEIBO) of the relay-network
// client. The directory screen belongs to that client and registers itself
// here; until it does, opening it does nothing and the partner shop is
// entered by its code.

#include <functional>

namespace orvane {

// Installs how the directory is shown (without waiting). An empty function
// removes it.
void Set_Meibo_Directory_Show(std::function<void()> show);

// Shows the directory when one is installed; Meibo_Rec tells it the caller
// and the area hints.
void Meibo_Directory_Show();

}  // namespace orvane
