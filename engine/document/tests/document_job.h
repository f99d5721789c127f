#pragma once
// The job the document tests write: two forms and three pages. Page 1 and
// page 3 use the text form (fixed text, data field, text field, list),
// page 2 the form of every kind (line art, texts, list, pictures, barcodes,
// 2-D codes). The pages set form, layer, object, list-cell and printer
// values, move objects and layers, embed a picture, and page 3 adds two
// objects of its own to a layer.

#include <memory>
#include <string>
#include <vector>

#include "engine/document/page/ext_char_collector.h"
#include "engine/model/form/fv_fed_object.h"

namespace fv {
class CDocumentFile;
class CTempFileList;
}  // namespace fv

namespace fv::testing {

struct DocumentJob {
    std::unique_ptr<FvFedObject> text_form, every_kind_form;
    // The live form after each page: what the page read back must show.
    std::vector<std::unique_ptr<FvFedObject>> expected;
    CDocumentFonts fonts;
    std::int32_t added_layer = 0;  // the layer id of page 3's own objects
};

// Writes the job into a created document (forms, pages, fonts and the
// glyph map), leaving it open. `picture` is a file the second page embeds.
DocumentJob WriteDocumentJob(CDocumentFile& document, CTempFileList& temp_files, const std::string& picture);

// Reads every page (in the order 3, 1, 2 so that the form cache changes),
// applies it and compares it with the job.
void ExpectDocumentJob(CDocumentFile& document, const DocumentJob& job, CTempFileList& temp_files,
                       const std::string& where);

}  // namespace fv::testing
