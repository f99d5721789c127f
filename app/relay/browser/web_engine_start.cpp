/*
 * Checks that the browser engine's helper program exists and, when the process runs as root, turns
 * off Chromium's sandbox through the environment before any engine object is made.
 * Web_Engine_Start runs helper_found and then sandbox_off_for_root, and remembers a success so
 * that later calls return empty at once.
 */
#include "app/relay/browser/web_engine_start.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include "app/relay/relay_browser_loader.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

constexpr const char* Process_Name = "QtWebEngineProcess";

// The places the engine looks for its helper, in its own order: the path
// the environment names alone, else beside Qt's other helpers or beside
// the program.
QStringList helper_candidates() {
    // A set QTWEBENGINE_PROCESS_PATH is the only candidate, so a helper beside Qt's other helpers
    // is not tried when that variable names a path that does not exist.
    const QString named = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (!named.isEmpty()) return {named};
    return {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + '/' + Process_Name,
            QCoreApplication::applicationDirPath() + '/' + Process_Name};
}

bool helper_found() {
    for (const QString& path : helper_candidates())
        if (QFileInfo::exists(path)) return true;
    platform::log::write("relay", "the browser cannot start: " + std::string(Process_Name) + " not found (" +
                                      helper_candidates().join(", ").toStdString() + ")");
    return false;
}

void sandbox_off_for_root() {
    // A value already set in QTWEBENGINE_DISABLE_SANDBOX is kept as it is, and nothing is logged.
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::log::write("relay", "running as root: the browser starts without Chromium's sandbox");
}

}  // namespace

std::string Web_Engine_Start() {
    // Set only after the helper was found, so a failed check runs again on the next call.
    static bool ready = false;
    if (ready) return {};
    if (!helper_found())
        return std::string(kBrowserMissing) + "\r\nブラウザの部品（" + Process_Name +
               "）が見つかりません。プログラムを入れ直してください。";
    sandbox_off_for_root();
    ready = true;
    return {};
}

}  // namespace orvane
