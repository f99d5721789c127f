#pragma once
// Device-context handles: the number by which a program hands one of its
// device contexts to a report control (the drawing control's SetOutputDC)
// and by which the control names the context it draws on (its hDC). The
// context stays its owner's: the owner registers it for as long as others
// may draw on it and unregisters it before it is destroyed, and whoever holds
// a handle looks it up at each use, so a context that has gone is a missing
// context, never a dangling one.

#include <cstdint>

namespace platform::gdi {

class DeviceContext;

// The context's handle (non-zero); the same handle while it stays registered.
std::int32_t RegisterDCHandle(DeviceContext& dc);
// The handle is no longer valid; nothing when it was not registered.
void UnregisterDCHandle(DeviceContext& dc);
// The context of a handle; null for 0, an unknown or an unregistered one.
DeviceContext* DCFromHandle(std::int32_t handle);

// Registers a context for the life of this object.
class ScopedDCHandle {
public:
    explicit ScopedDCHandle(DeviceContext& dc) : dc_(dc), handle_(RegisterDCHandle(dc)) {}
    ~ScopedDCHandle() { UnregisterDCHandle(dc_); }
    ScopedDCHandle(const ScopedDCHandle&) = delete;
    ScopedDCHandle& operator=(const ScopedDCHandle&) = delete;
    std::int32_t Handle() const { return handle_; }

private:
    DeviceContext& dc_;
    std::int32_t handle_;
};

}  // namespace platform::gdi
