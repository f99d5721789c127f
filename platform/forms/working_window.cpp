#include "platform/forms/working_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace platform::forms {
namespace {

// The windows that had the activation, the latest last. Closed dialogs
// drop out as they are destroyed; a few are enough to get past them.
constexpr std::size_t kRemembered = 8;
std::vector<QPointer<QWindow>>& activated() {
    static std::vector<QPointer<QWindow>> windows;
    return windows;
}

void remember(QWindow* window) {
    if (!window) return;
    auto& windows = activated();
    std::erase_if(windows, [window](const QPointer<QWindow>& w) { return !w || w == window; });
    windows.emplace_back(window);
    if (windows.size() > kRemembered) windows.erase(windows.begin());
}

}  // namespace

void follow_working_window() {
    static bool following = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (following || !app) return;
    following = true;
    remember(QGuiApplication::focusWindow());
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &remember);
}

QWindow* working_window() {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    const auto& windows = activated();
    const auto shown =
        std::find_if(windows.rbegin(), windows.rend(), [](const QPointer<QWindow>& w) { return w && w->isVisible(); });
    return shown == windows.rend() ? nullptr : shown->data();
}

}  // namespace platform::forms
