#pragma once
// Installs what the settings screen's maintenance buttons open: the manual
// backup (S1), the purge of unneeded data (S2) and the code masters (S3),
// each modally over the settings screen. The program calls it at start-up,
// beside the menu bar's openers.

namespace orvane {

void Maintenance_Actions_Install();

}  // namespace orvane
