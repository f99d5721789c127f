/*
 * Clones the page's settings, or the document's when the printer holds none for that page, then
 * applies every printer value stored on the page as one set of changes.
 */
#include "controls/view/page_settings_builder.h"

#include <stdexcept>

#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/properties/property_map.h"
#include "platform/log/log.h"

namespace fv {

std::unique_ptr<CPageSettings> BuildPageSettings(CDocumentPrinter& printer, std::int32_t page) {
    CDocumentPage& stored = printer.GetPage(page);
    const CPageSettings* base = printer.GetPageSettings(page);
    auto settings = base ? base->Clone() : printer.GetDocument().PageSettings().Clone();
    CPropertyMap changes;
    stored.PrinterValues.ForEach([&](const CFieldKey&, CFieldValue& value) { value.AddToPropertyMap(changes); });
    try {
        // An invalid_argument is only logged, and the clone is returned anyway with whatever
        // ApplyChanges left in it.
        settings->ApplyChanges(changes, nullptr);
    } catch (const std::invalid_argument& e) {
        platform::log::write("FvView", "printer change of page " + std::to_string(page) + " skipped: " + e.what());
    }
    return settings;
}

}  // namespace fv
