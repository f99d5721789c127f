#include "platform/forms/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/log/log.h"

namespace platform::forms {

QString qt_translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool install_qt_translations() {
    static bool installed = false;
    if (installed) return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // "qt_ja" gathers the catalogues of Qt's modules (qtbase and the rest).
    auto* catalogue = new QTranslator(app);
    if (!catalogue->load(QStringLiteral("qt_ja"), qt_translations_folder())) {
        delete catalogue;
        platform::log::write("forms", "Qt's Japanese texts are not installed in " +
                                          qt_translations_folder().toStdString() + "; Qt's dialogs stay in English");
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    installed = true;
    return true;
}

}  // namespace platform::forms
