#include "platform/gdi/pdf_forms.h"

#include <algorithm>

namespace platform::gdi {

const QImage& PdfForms::StandIn(const std::shared_ptr<const PaintedPicture>& painted) {
    if (const auto found = given_.find(painted.get()); found != given_.end()) {
        // An expired record is a painting gone whose address is reused; the new one gets a fresh
        // entry, and the old entry stays so indexes keep matching.
        if (!found->second.painted.expired()) return forms_[found->second.index].stand_in;
        given_.erase(found);
    }
    const std::size_t index = forms_.size();
    // At 300 dpi a dot is 0.24 points, so 1200 dots make 288 points; a dpi of zero or below is
    // read as 1.
    const double points_per_dot = 72.0 / std::max(painted->dpi, 1);
    forms_.push_back(
        Entry{marks_.ImageOf(static_cast<std::uint32_t>(index)),
              FormPage{files_.Write({painted->pdf.constData(), static_cast<std::size_t>(painted->pdf.size())},
                                    "a picture painted"),
                       painted->width * points_per_dot, painted->height * points_per_dot}});
    given_.emplace(painted.get(), Given{painted, index});
    return forms_[index].stand_in;
}

const FormPage* PdfForms::FormOf(std::string_view pixels) const {
    const std::optional<std::uint32_t> index = marks_.IndexOf(pixels);
    return index && *index < forms_.size() ? &forms_[*index].form : nullptr;
}

void PdfForms::Release() {
    given_.clear();
    forms_.clear();
}

}  // namespace platform::gdi
