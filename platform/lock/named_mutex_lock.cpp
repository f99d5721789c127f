/*
 * Wraps one NamedLock in the Lock/Unlock calls of CNamedMutexLock, turning kInfinite into an
 * unbounded wait and any std::system_error into false. held_ records only this object's own hold,
 * so Unlock and the destructor release nothing it did not take.
 */
#include "platform/lock/named_mutex_lock.h"

#include <chrono>
#include <optional>
#include <system_error>

#include "platform/lock/named_lock.h"
#include "platform/log/log.h"

namespace fv {

CNamedMutexLock::CNamedMutexLock(std::string_view name) {
    try {
        lock_ = std::make_unique<platform::lock::NamedLock>(name);
    } catch (const std::system_error& e) {
        // No lock file: every Lock fails.
        platform::log::write("lock", "no lock file for " + std::string(name) + ": " + e.what());
    }
}

CNamedMutexLock::~CNamedMutexLock() { Unlock(); }

bool CNamedMutexLock::Lock(std::uint32_t timeout_ms) {
    // Refusing a second Lock while held_ is set keeps one Unlock matched to one Lock.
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
