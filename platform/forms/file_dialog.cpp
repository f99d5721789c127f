/*
 * Shows Qt's own file and folder dialogs after consulting the active DialogScript. A scripted path
 * or cancel returns without any dialog, and a missing or unfitting step returns nothing. An action
 * step opens the real dialog and runs the action once its event loop starts. The filter string
 * becomes Qt name filters whose patterns ignore letter case.
 */
#include "platform/forms/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>
#include <QTimer>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/modal.h"

namespace platform::forms {
namespace {

QString qstring(const std::string& s) { return QString::fromStdString(s); }

// "desc|*.A;*.B|desc2|*.C" -> Qt name filters, the patterns made case-blind.
QStringList name_filters(const std::string& filter) {
    // An empty filter offers every file.
    if (filter.empty()) return {QStringLiteral("* (*)")};
    const QStringList parts = qstring(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read as description and pattern pairs, and a trailing description without patterns
    // is dropped. "Access|*.mdb;*.MDB" becomes "Access (*.[mM][dD][bB] *.[mM][dD][bB])".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << qstring(case_blind_pattern(p.trimmed().toStdString()));
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

}  // namespace

std::string case_blind_pattern(const std::string& pattern) {
    std::string out;
    // Only ASCII letters are bracketed; every other byte, including the bytes of UTF-8 characters,
    // is copied unchanged, so "a1.Db" gives "[aA]1.[dD][bB]".
    for (char c : pattern) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (!lower && !upper) {
            out += c;
            continue;
        }
        const char l = lower ? c : static_cast<char>(c - 'A' + 'a');
        const char u = upper ? c : static_cast<char>(c - 'a' + 'A');
        out += '[';
        out += l;
        out += u;
        out += ']';
    }
    return out;
}

std::optional<std::string> open_file_dialog(const OpenFileOptions& options) {
    init_runtime();
    DialogScript::Action action;
    if (auto* script = DialogScript::active()) {
        const DialogScript::Step step = script->take(DialogKind::OpenFile, options.title, options.file_name);
        // step.file holds the scripted result itself: a path, or an empty optional for a scripted
        // cancel.
        if (step.file) return *step.file;
        if (!step.action) return std::nullopt;
        action = step.action;
    }

    ActivationKeeper keeper;
    QFileDialog dialog(nullptr, qstring(options.title), qstring(options.folder));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    // One look and behaviour on every desktop, and a dialog tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides the bracketed patterns in the filter list, so the user sees only each description.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(name_filters(options.filter));
    if (!options.default_extension.empty()) dialog.setDefaultSuffix(qstring(options.default_extension));
    if (!options.file_name.empty()) dialog.selectFile(qstring(options.file_name));
    if (action) {
        // A zero-delay timer fires only once exec has started the dialog's event loop, so the
        // action sees the dialog up. Parenting the timer to the dialog discards it if the dialog
        // goes first.
        QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
        // Armed right after take, so the watchdog's recorded entry is this dialog's.
        DialogScript::arm_watchdog(dialog);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> choose_folder_dialog(const std::string& title, const std::string& folder) {
    init_runtime();
    DialogScript::Action action;
    if (auto* script = DialogScript::active()) {
        const DialogScript::Step step = script->take(DialogKind::ChooseFolder, title, folder);
        if (step.file) return *step.file;
        if (!step.action) return std::nullopt;
        action = step.action;
    }

    ActivationKeeper keeper;
    QFileDialog dialog(nullptr, qstring(title), qstring(folder));
    dialog.setObjectName(QStringLiteral("ChooseFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (action) {
        QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
        DialogScript::arm_watchdog(dialog);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform::forms
