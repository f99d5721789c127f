/*
 * Opens the relay-site browser by loading its library from the program's folder and calling its
 * Orvane_Browser_Show. If the library fails to load or lacks that symbol, the reason is logged and
 * the user gets a message box.
 */
#include "app/relay/relay_browser_loader.h"

#include <dlfcn.h>

#include <QCoreApplication>

#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

Browser_Show_Entry Relay_Browser_Entry(const std::string& folder, std::string& why) {
    // Once found, the entry is returned at once and `folder` is ignored; a failed attempt leaves
    // it null, so the next call tries to load again.
    static Browser_Show_Entry entry = nullptr;
    if (entry) return entry;
    const std::string path = folder + "/" + kBrowserLibrary;
    // Kept loaded for the life of the program: its windows outlive the call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        // dlerror can return null, and the library path then serves as the reason.
        why = error ? error : path;
        return nullptr;
    }
    entry = reinterpret_cast<Browser_Show_Entry>(dlsym(library, "Orvane_Browser_Show"));
    if (!entry) why = path + ": no Orvane_Browser_Show";
    return entry;
}

void Relay_Browser_Show() {
    std::string why;
    if (Browser_Show_Entry show = Relay_Browser_Entry(QCoreApplication::applicationDirPath().toStdString(), why)) {
        show();
        return;
    }
    platform::log::write("relay", "browser library not loaded: " + why);
    platform::forms::message_box(kBrowserMissing, platform::forms::MsgButtons::Ok, {},
                                 platform::forms::MsgIcon::Exclamation);
}

}  // namespace orvane
