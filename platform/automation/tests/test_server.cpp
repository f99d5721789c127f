// A library that serves one automation class, "OrvaneTest.Counter.1": a
// counter with a Value property (the default member) and an Add method.

#include <atomic>
#include <cstring>

#include "platform/automation/dispatch_binding.h"
#include "platform/automation/server_entry.h"

namespace {

using namespace platform::automation;

// Counts every Counter that exists; DllCanUnloadNow reports S_OK only when it is zero. It is
// atomic so that objects made and destroyed on different threads are all counted.
std::atomic<int> live_objects{0};

class Counter : public Dispatch {
public:
    Counter() { ++live_objects; }
    ~Counter() override { --live_objects; }

    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    // Returns the value after adding, so Add(2) from 40 gives 42.
    std::int32_t Add(std::int32_t step) { return value_ += step; }

    const DispatchTable& dispatch_table() const override {
        // Value is id 0, the default member, so converting a Counter to a number reads it.
        static const DispatchTable table = TableBuilder<Counter>()
                                               .property(0, "Value", &Counter::GetValue, &Counter::SetValue)
                                               .method(1, "Add", &Counter::Add)
                                               .build();
        return table;
    }

private:
    std::int32_t value_ = 0;
};

class CounterFactory : public ClassFactory {
public:
    // Each call makes a new, separate counter.
    Ref<Object> create_instance() override { return make_ref<Counter>(); }
};

constexpr const char* kProgId = "OrvaneTest.Counter.1";

}  // namespace

ORV_SERVER_EXPORT HRESULT DllGetClassObject(const char* prog_id, ClassFactory** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // A null or other ProgID leaves *out null and reports the class as not served.
    if (prog_id == nullptr || std::strcmp(prog_id, kProgId) != 0) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new CounterFactory;
    // The caller receives the factory holding one reference, which it must release.
    factory->add_ref();
    *out = factory;
    return S_OK;
}

ORV_SERVER_EXPORT HRESULT DllCanUnloadNow() { return live_objects == 0 ? S_OK : S_FALSE; }

ORV_SERVER_EXPORT HRESULT DllRegisterServer() {
    try {
        // The library is found from the address of one of its own functions, so the registration
        // names the file this code was loaded from.
        register_class(kProgId, library_of(reinterpret_cast<const void*>(&DllRegisterServer)));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

ORV_SERVER_EXPORT HRESULT DllUnregisterServer() {
    try {
        unregister_class(kProgId);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
