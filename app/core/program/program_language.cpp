#include "app/core/program/program_language.h"

#include <QLocale>
#include <cstdlib>

#include "platform/forms/application.h"
#include "platform/forms/translations.h"

namespace orvane {

void Japanese_Locale_Set() {
    // LC_ALL goes before every other locale variable, for Qt as for the C
    // library. Qt formats from its own Japanese data; a C library without
    // the Japanese locale stays in its "C" locale (Qt makes its character
    // type UTF-8), which the program, reading and writing UTF-8 and code
    // page 932 by itself, does not depend on.
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
}

void Japanese_Language_Set() {
    // The default locale is the language the engine's viewer and Qt's
    // dialogs ask for.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    platform::forms::init_runtime();
    platform::forms::install_qt_translations();
}

}  // namespace orvane
