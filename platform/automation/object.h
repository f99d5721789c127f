#pragma once
// Reference-counted objects. An object starts with no reference; Ref<T>
// holds one and releases it, and the last release deletes the object. A
// member that hands out an object gives a new reference (a new Ref).
//
// Objects that cross a dlopen boundary are asked for their interfaces with
// virtual functions (dispatch(), enumerator()), never with dynamic_cast.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

// A control's window is a widget of the host's user interface; this layer
// only hands it over and needs no more than the name.
class QWidget;

namespace platform::automation {

class Control;
class Dispatch;
class EnumVariant;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t add_ref() { return ++refs_; }
    std::uint32_t release();
    std::uint32_t ref_count() const { return refs_; }

    // The interfaces of the object; nullptr when it has none of that kind.
    virtual Dispatch* dispatch() { return nullptr; }
    virtual EnumVariant* enumerator() { return nullptr; }
    // A control's window, made on the host's form `parent` with `name` as its
    // object name (the control name the host gives it); the window belongs
    // to `parent`. Null for objects that are no controls.
    virtual QWidget* create_window(QWidget& /*parent*/, const std::string& /*name*/) { return nullptr; }
    // What a host asks of a control besides its window (control.h); null
    // for objects that are no controls.
    virtual Control* control() { return nullptr; }

private:
    std::atomic<std::uint32_t> refs_{0};
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* p) : p_(p) {
        if (p_) p_->add_ref();
    }
    Ref(const Ref& other) : Ref(other.p_) {}
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    void reset() {
        if (auto* p = std::exchange(p_, nullptr)) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> make_ref(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace platform::automation
