#include "app/core/program/program_language.h"

#include <QLocale>

#include "platform/forms/application.h"
#include "platform/forms/translations.h"

namespace orvane {

void Japanese_Language_Set() {
    // The default locale is the language the engine's viewer and Qt's
    // dialogs ask for; the machine's own stays untouched.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    platform::forms::init_runtime();
    platform::forms::install_qt_translations();
}

}  // namespace orvane
