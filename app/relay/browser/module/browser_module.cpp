// libOrvaneBrowser.so: the relay-site browser as a library of its own, so
// that the program maps Qt WebEngine (the largest part of its libraries)
// only when the browser first opens. The program finds the one entry point
// below by name (relay_browser_loader).
#include "app/relay/browser/i_browser.h"

extern "C" __attribute__((visibility("default"))) void Orvane_Browser_Show() { orvane::i_Browser_Show(); }
