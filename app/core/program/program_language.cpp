#include "app/core/program/program_language.h"

#include <QLocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/translations.h"

namespace orvane {

// Qt takes the machine's locale from LC_ALL (before LANG and the other
// variables) when it is first asked, and keeps it. The variable is Japanese
// for that moment only: the C library, which QApplication sets up from the
// environment afterwards, and the programs the shop opens from here keep
// the machine's own (X11 takes window captions in its encoding, which a
// Japanese locale the machine lacks would break).
void Japanese_Locale_Set() {
    const char* machine = std::getenv("LC_ALL");
    const std::optional<std::string> kept = machine ? std::optional<std::string>(machine) : std::nullopt;
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    (void)QLocale::system();
    if (kept)
        ::setenv("LC_ALL", kept->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

void Japanese_Language_Set() {
    // The default locale is the language the engine's viewer and Qt's
    // dialogs ask for.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    platform::forms::init_runtime();
    platform::forms::install_qt_translations();
}

}  // namespace orvane
