#pragma once
// A document exchanged between its two forms: an open document (native or
// interchange) written again page by page as an interchange document
// stream, or as a native document file. Forms, pages with their values and
// object lists, the font table and the page settings travel; the header
// keeps its title, date and flags. Failures raise CAppException (and the
// file errors of the target).

#include <string>

namespace fv {

class CDocumentFile;

void WriteInterchangeDocument(CDocumentFile& source, const std::string& path);
void WriteNativeDocument(CDocumentFile& source, const std::string& path);

}  // namespace fv
