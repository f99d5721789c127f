#include "platform/forms/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/log/log.h"

namespace platform::forms {

QString qt_translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

namespace {

// Texts Qt shows that its Japanese catalogue lacks: the kind of a folder or
// drive in the file dialogs' lists (a context of Qt 6 the catalogue does
// not have yet).
class Missing_Japanese_Texts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        if (qstrcmp(source, "Folder") == 0) return QStringLiteral("フォルダ");
        if (qstrcmp(source, "Drive") == 0) return QStringLiteral("ドライブ");
        return {};
    }
};

}  // namespace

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
    QCoreApplication::installTranslator(new Missing_Japanese_Texts(app));
    installed = true;
    return true;
}

}  // namespace platform::forms
