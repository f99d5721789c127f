/*
 * Runs a CInterchangeXmlReader over the open file with the given work-file list, then hands back
 * its result path and error text.
 */
#include "engine/xmldoc/xml_document_reader.h"

#include "engine/xmldoc/interchange_xml_reader.h"

namespace fv {

void ReadInterchangeXml(platform::archive::File& xml, CTempFileList* temp_files, std::string& result_path,
                        std::string& error_text) {
    CInterchangeXmlReader reader;
    reader.SetTempFileList(temp_files);
    reader.ParseFile(xml);
    result_path = reader.ResultPath();
    error_text = reader.ErrorText();
}

}  // namespace fv
