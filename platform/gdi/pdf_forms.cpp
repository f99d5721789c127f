#include "platform/gdi/pdf_forms.h"

#include <algorithm>

namespace platform::gdi {

const QImage& PdfForms::StandIn(const std::shared_ptr<const PaintedPicture>& painted) {
    if (const auto found = given_.find(painted.get()); found != given_.end()) return forms_[found->second].stand_in;
    const std::size_t index = forms_.size();
    const double points_per_dot = 72.0 / std::max(painted->dpi, 1);
    const FormPage form{std::string_view(painted->pdf.constData(), static_cast<std::size_t>(painted->pdf.size())),
                        painted->width * points_per_dot, painted->height * points_per_dot};
    forms_.push_back(Entry{painted, marks_.ImageOf(static_cast<std::uint32_t>(index)), form});
    bytes_ += painted->Bytes();
    given_.emplace(painted.get(), index);
    return forms_[index].stand_in;
}

const FormPage* PdfForms::FormOf(std::string_view pixels) const {
    const std::optional<std::uint32_t> index = marks_.IndexOf(pixels);
    return index && *index < forms_.size() ? &forms_[*index].form : nullptr;
}

}  // namespace platform::gdi
