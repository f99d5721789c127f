#pragma once
// The XML interchange document reader as the document file's hook: give it
// to CDocumentFile::SetXmlReader (or CInterchangeDocumentStream's) so that
// opening a document also reads XML interchange documents.

#include <string>

namespace platform::archive {
class File;
}

namespace fv {

class CTempFileList;

// Reads the open file as an XML interchange document (plain or wrapped)
// into an interchange document stream in a new file of the list:
// `result_path` names it, or is empty when the document was refused;
// `error_text` says why a form's URL could not be fetched (else "").
void ReadInterchangeXml(platform::archive::File& xml, CTempFileList* temp_files, std::string& result_path,
                        std::string& error_text);

}  // namespace fv
