#pragma once
// Installs the settings screen as menu entry 11 "運用環境" (Set_Menu_Opener).

namespace orvane {

void Settings_Menu_Install();

}  // namespace orvane
