#pragma once
// The page settings a page of a stored document prints with: the
// document's own settings with the printer changes the host made for that
// page.

#include <cstdint>
#include <memory>

namespace fv {

class CDocumentPrinter;
class CPageSettings;

// Raises the document's errors for a page it does not have.
std::unique_ptr<CPageSettings> BuildPageSettings(CDocumentPrinter& printer, std::int32_t page);

}  // namespace fv
