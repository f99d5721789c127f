#pragma once
// Helpers of the XML reader's tests: fixture paths, the reference event
// stream of Python's xml.sax beside the reader's own, wrapped copies made by
// the independent Huffman reference, a readable dump of a form through the
// independent interchange dump script, and a fixture that opens documents
// with the XML reader under a fixed clock and time zone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/tests/interchange_test_support.h"
#include "testsupport/testsupport.h"

namespace fv {
class CDocumentFile;
class CDocumentPage;
class FvFedObject;
class FvObject;
}  // namespace fv

namespace fv::testing {

std::string FixturePath(const std::string& name);

// The events of the file as "S name", "A name=value", "T text" and
// "E name" lines: read by this engine's SAX reader, and by the Python
// script.
std::string ReaderEvents(const std::string& path);
std::string ReferenceEvents(const std::string& path);

// The XML file wrapped (27-byte header, length, Huffman body) by the
// independent Python writer.
void WrapXml(const std::string& xml, const std::string& target);

// What the independent dump script reads from the form's interchange
// stream. Picture file names, which differ between runs, are replaced by
// the bytes of the file they name (embedded pictures show their bytes).
std::string FormDump(const FvFedObject& form);
// The values of the form's data and text fields and list cells, which the
// form stream does not carry: one "name=value" or "name[c,r]=value" line
// each.
std::string FieldValues(const FvFedObject& form);
// The same for loose objects (a page's added objects), as one layer.
std::string ObjectsDump(const std::vector<FvObject*>& objects);

class XmlDocumentTest : public InterchangeTest {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Opens the file through the document file with the XML reader.
    void Open(CDocumentFile& document, const std::string& path);
    // The message id Open raises for the file (nullopt: it opens).
    std::optional<std::uint32_t> OpenError(const std::string& path);
    // Writes the XML text into a file of the test and opens it.
    std::string WriteXml(const std::string& name, const std::string& xml);
    // Page n read and its values applied.
    std::unique_ptr<CDocumentPage> AppliedPage(CDocumentFile& document, std::int32_t number);

    testsupport::TempDir dir_{"xmldoc"};
    std::string folder_ = dir_.path().string();
    CTempFileList temp_files_{&folder_};
};

}  // namespace fv::testing
