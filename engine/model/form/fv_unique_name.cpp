// Default names of new objects, unique within their form: a stem and one
// more than the largest number found after that stem among the other
// objects (Box1, Box7 and Boxes give Box8; "Boxes" counts as 0).

#include <algorithm>
#include <string>

#include "engine/model/core/decimal_text.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"

namespace fv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void FvObject::MakeUniqueName(FvFedObject& form, std::string_view base_name) {
    // The stem, and how many digits the number after it keeps: with
    // NameMode 2 the current name without its trailing digits, so that
    // Text01 goes on as Text02 rather than Text2.
    std::string prefix(base_name);
    std::size_t kept_width = 0;
    if (NameMode == 2 && !Name.empty()) {
        std::size_t stem = Name.size();
        while (stem > 0 && IsDigit(Name[stem - 1])) --stem;
        prefix = Name.substr(0, stem);
        kept_width = Name.size() - stem;
    }

    std::int64_t largest = 0;
    for (const auto& layer : form.Layers) {
        for (const auto& other : layer->Objects) {
            if (other.get() == this || !std::string_view(other->Name).starts_with(prefix)) continue;
            largest = std::max<std::int64_t>(largest,
                                             ReadLeadingDecimal(std::string_view(other->Name).substr(prefix.size())));
        }
    }

    const std::string digits = std::to_string(largest + 1);
    const std::size_t zeros = digits.size() >= kept_width ? 0 : kept_width - digits.size();
    Name = prefix + std::string(zeros, '0') + digits;
}

}  // namespace fv
