#pragma once
// Variant: the value a dispatch call passes and returns, with the VARIANT
// types the engine's objects use. Strings are UTF-8. A copy of an array
// variant copies the array; a copy of an object variant adds a reference.
//
// Conversions follow the automation rules: numbers round half to even when
// made integral, strings are parsed as numbers (with spaces around them
// allowed), booleans are -1 and 0, an object converts through its default
// member, empty converts to 0 or "", null and error values convert to
// nothing but themselves. A conversion that cannot be made raises
// AutomationError with DISP_E_TYPEMISMATCH; a value out of range with
// DISP_E_OVERFLOW.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/currency_date.h"
#include "platform/automation/hresult.h"
#include "platform/automation/object.h"

namespace platform::automation {

class SafeArray;

enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

class Variant {
public:
    Variant() = default;
    Variant(std::int16_t value) : type_(VT_I2), integer_(value) {}
    Variant(std::int32_t value) : type_(VT_I4), integer_(value) {}
    Variant(std::uint8_t value) : type_(VT_UI1), integer_(value) {}
    Variant(float value) : type_(VT_R4), real_(value) {}
    Variant(double value) : type_(VT_R8), real_(value) {}
    Variant(bool value) : type_(VT_BOOL), integer_(value ? -1 : 0) {}
    Variant(std::string value) : type_(VT_BSTR), text_(std::move(value)) {}
    Variant(std::string_view value) : type_(VT_BSTR), text_(value) {}
    Variant(const char* value) : type_(VT_BSTR), text_(value) {}
    Variant(Currency value) : type_(VT_CY), integer_(value.value) {}
    Variant(Ref<Dispatch> object);
    Variant(SafeArray array);

    static Variant null();
    static Variant date(double value);
    static Variant error(HRESULT scode);
    // What a caller passes for an optional argument it leaves out.
    static Variant missing() { return error(DISP_E_PARAMNOTFOUND); }
    static Variant unknown(Ref<Object> object);
    static Variant bytes(std::span<const std::uint8_t> bytes);
    static Variant variants(std::vector<Variant> elements);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    // The full type, VT_ARRAY | element type for arrays.
    std::uint16_t type() const { return type_; }
    bool is_empty() const { return type_ == VT_EMPTY; }
    bool is_null() const { return type_ == VT_NULL; }
    bool is_missing() const { return type_ == VT_ERROR && integer_ == DISP_E_PARAMNOTFOUND; }
    bool is_array() const { return (type_ & VT_ARRAY) != 0; }

    // Direct reads of the stored value; each requires its type.
    std::int64_t raw_integer() const { return integer_; }
    double raw_real() const { return real_; }
    const std::string& raw_string() const { return text_; }
    HRESULT scode() const { return static_cast<HRESULT>(integer_); }
    Object* object() const { return object_.get(); }
    const SafeArray* array() const { return array_.get(); }
    SafeArray* array() { return array_.get(); }

    // Conversions (the value is not changed).
    std::int16_t to_i2() const;
    std::int32_t to_i4() const;
    std::uint8_t to_ui1() const;
    float to_r4() const;
    double to_r8() const;
    bool to_bool() const;
    Currency to_currency() const;
    double to_date() const;
    std::string to_string() const;
    Ref<Dispatch> to_dispatch() const;
    Variant change_type(VarType type) const;

    // Same type and same value (arrays element by element, objects by identity).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    double numeric() const;  // every numeric kind as a double, strings parsed
    Variant value_of_object() const;

    std::uint16_t type_ = VT_EMPTY;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::string text_;
    Ref<Object> object_;
    struct ArrayDeleter {
        void operator()(SafeArray* array) const;
    };
    std::unique_ptr<SafeArray, ArrayDeleter> array_;
};

// Formats of the text conversions, shared with the engine's own formatting.
std::string format_double(double value, int significant_digits);
std::string format_currency(Currency value);
std::string format_date(double date);

}  // namespace platform::automation
