/*
 * Implements the Variant conversions on the platform Variant and the code page 932 helpers.
 * Text-like kinds are told apart by bit 3 of the type's low byte. StringBytes turns strings into
 * code page 932 bytes and reports a conversion exception as false. Display text either prints the
 * string form through cp932_printed or writes a finite double or date in shortest fixed notation.
 */
#include "engine/automation/variant_conversions.h"

#include <charconv>
#include <cmath>

#include "platform/automation/automation_error.h"
#include "platform/automation/safe_array.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"

namespace fv {

using platform::automation::Variant;

namespace {

// The low byte of the type has bit 3 (VT_BSTR and the kinds after it).
bool ReadsAsText(const Variant& value) { return (value.type() & 0xFF & 8) != 0 && !value.is_array(); }

// `out` is assigned only after to_cp932 returns, so a text it cannot convert leaves `out` as it
// was.
bool StringBytes(CByteBuffer& out, const std::string& text) {
    try {
        const std::string bytes = platform::text::to_cp932(text);
        out = CByteBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool VariantIsItemName(const Variant& value) {
    // A kind without bit 3, such as any number, is always a position.
    if ((value.type() & 0xFF & 8) == 0) return false;
    const std::string text = value.to_string();
    if (text.empty()) return true;
    // Each byte of a multibyte UTF-8 character falls outside '0'-'9', so a full-width "３" makes
    // the string a name.
    for (char c : text)
        if (c < '0' || c > '9') return true;
    return false;
}

std::int32_t VariantToLong(const Variant& value) { return value.to_i4(); }

std::string VariantToString(const Variant& value) { return value.to_string(); }

std::string VariantToText(const Variant& value, bool exact) {
    const auto type = value.type();
    if (exact || (type != platform::automation::VT_R8 && type != platform::automation::VT_DATE)) {
        return platform::text::cp932_printed(VariantToString(value));
    }
    // raw_real also reads a date's serial number, so without `exact` a date prints as a number
    // (45000.5).
    const double number = value.raw_real();
    // Infinities and NaN take the string road rather than the fixed form.
    if (!std::isfinite(number)) return platform::text::cp932_printed(VariantToString(value));
    char buffer[400];  // the longest fixed form of a double is 309 digits and a sign
    // std::to_chars in fixed form without a precision writes the fewest digits that read back as
    // the same double: 2.5 -> "2.5", 100.0 -> "100".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // A negative zero comes out as "-0" and is shown as "0".
    if (text == "-0") text = "0";
    return text;
}

bool VariantToBytes(CByteBuffer& out, const Variant& value) {
    try {
        if (ReadsAsText(value)) return StringBytes(out, value.to_string());
        // Only a byte array of exactly one dimension is copied; a two-dimensional byte array falls
        // through to false.
        if (value.type() == (platform::automation::VT_ARRAY | platform::automation::VT_UI1) &&
            value.array()->dimensions() == 1) {
            const auto& bytes = value.array()->bytes();
            out = CByteBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            return true;
        }
    } catch (const std::exception&) {}
    return false;
}

bool VariantToBytesStrict(CByteBuffer& out, const Variant& value) {
    // raw_string reads the string directly; any other kind goes to VariantToBytes.
    if (value.type() == platform::automation::VT_BSTR) return StringBytes(out, value.raw_string());
    return VariantToBytes(out, value);
}

}  // namespace fv
