#pragma once
// The native twin of fixtures/every_element.xml: the same three pages
// written by the document writer, its forms compiled from forms/Twin*.xml
// by the form compiler and its page values recorded as the drawing
// control records them.

#include <string>

namespace fv {
class CTempFileList;
}

namespace fv::testing {

void WriteEveryElementTwin(const std::string& path, CTempFileList& temp_files);

}  // namespace fv::testing
