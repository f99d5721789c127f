/*
 * Keeps the host's message-box handler behind a mutex, and falls back to standard error when no
 * handler is set.
 */
#include "engine/base/message_box.h"

#include <cstdio>
#include <mutex>

namespace fv {
namespace {

std::mutex g_mutex;
MessageBoxHandler g_handler;

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_mutex);
    // The swap leaves the previous handler in the parameter, which is then returned.
    std::swap(g_handler, handler);
    return handler;
}

int ShowEngineMessageBox(const std::string& text, unsigned type, unsigned help_id) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(g_mutex);
        // The handler is copied under the lock and called outside it, so a handler may replace
        // itself without deadlocking.
        handler = g_handler;
    }
    if (handler) return handler(text, type, help_id);
    std::fprintf(stderr, "%s\n", text.c_str());
    return kIdOk;
}

}  // namespace fv
