#pragma once
// CNamedMutexLock: serialises work across processes through a named lock
// ("Folivra MakeWork", "Folivra AddForm"). One object holds the lock at most
// once; a second Lock by the holder fails at once instead of waiting.

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::lock {
class NamedLock;
}

namespace fv {

class CNamedMutexLock {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

    explicit CNamedMutexLock(std::string_view name);
    // Releases the lock when this object still holds it.
    virtual ~CNamedMutexLock();
    CNamedMutexLock(const CNamedMutexLock&) = delete;
    CNamedMutexLock& operator=(const CNamedMutexLock&) = delete;

    // True when the lock was obtained within `timeout_ms` (kInfinite: no
    // limit); false when there is no lock, this object holds it already, or
    // the time ran out.
    bool Lock(std::uint32_t timeout_ms);
    // True when it was held and is now released.
    bool Unlock();
    bool IsLocked() const { return held_; }

private:
    std::unique_ptr<platform::lock::NamedLock> lock_;  // null when it could not be made
    bool held_ = false;
};

}  // namespace fv
