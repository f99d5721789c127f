/*
 * Keeps a process-wide two-way map between device contexts and integer handles, guarded by one
 * mutex. Registering a context that is already registered returns its existing handle. New handles
 * count up from 0x2000 in steps of four, so they are never zero and never handed out twice.
 * Looking up an unknown or unregistered handle gives null.
 */
#include "platform/gdi/dc_handles.h"

#include <map>
#include <mutex>

namespace platform::gdi {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::map<std::int32_t, DeviceContext*> by_handle;
    std::map<DeviceContext*, std::int32_t> by_context;
    // Handles are not given twice in a process, so a stale handle never
    // names a newer context.
    std::int32_t next = 0x2000;
};

// A function-local static, so every caller shares the one table and its mutex.
HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

std::int32_t RegisterDCHandle(DeviceContext& dc) {
    HandleTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (auto known = t.by_context.find(&dc); known != t.by_context.end()) return known->second;
    const std::int32_t handle = t.next;
    // Each new handle is the previous one plus four: the first context gets 0x2000 and the second
    // 0x2004.
    t.next += 4;
    t.by_handle.emplace(handle, &dc);
    t.by_context.emplace(&dc, handle);
    return handle;
}

void UnregisterDCHandle(DeviceContext& dc) {
    HandleTable& t = Table();
    std::lock_guard lock(t.mutex);
    const auto known = t.by_context.find(&dc);
    if (known == t.by_context.end()) return;
    t.by_handle.erase(known->second);
    t.by_context.erase(known);
}

DeviceContext* DCFromHandle(std::int32_t handle) {
    HandleTable& t = Table();
    std::lock_guard lock(t.mutex);
    const auto known = t.by_handle.find(handle);
    return known == t.by_handle.end() ? nullptr : known->second;
}

}  // namespace platform::gdi
