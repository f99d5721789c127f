#include "platform/lock/named_mutex_lock.h"

#include <chrono>
#include <optional>
#include <system_error>

#include "platform/lock/named_lock.h"

namespace fv {

CNamedMutexLock::CNamedMutexLock(std::string_view name) {
    try {
        lock_ = std::make_unique<platform::lock::NamedLock>(name);
    } catch (const std::system_error&) {
        // No lock file: every Lock fails.
    }
}

CNamedMutexLock::~CNamedMutexLock() { Unlock(); }

bool CNamedMutexLock::Lock(std::uint32_t timeout_ms) {
    if (!lock_ || held_) return false;
    std::optional<std::chrono::milliseconds> timeout;
    if (timeout_ms != kInfinite) timeout = std::chrono::milliseconds(timeout_ms);
    try {
        held_ = lock_->lock(timeout);
    } catch (const std::system_error&) {
        held_ = false;
    }
    return held_;
}

bool CNamedMutexLock::Unlock() {
    if (!lock_ || !held_) return false;
    lock_->unlock();
    held_ = false;
    return true;
}

}  // namespace fv
