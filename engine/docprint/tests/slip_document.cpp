/*
 * Builds the slip test documents from the stored Slip.FVF form. LoadSlipForm reads the form file
 * and hands back a clone of its root, and ObjectNamed finds an object by name in that form.
 * WriteSlipDocument writes the form into a new document once, then one page per kSlipPages entry,
 * recording each page's amount and address. Page 2 hides the stamp layer and page 3 carries an
 * extra text object. SlipOptions choose the header kind, the password and print permission, the
 * NullBlank mode and the glyph source.
 */
#include "engine/docprint/tests/slip_document.h"

#include <stdexcept>

#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/properties/property_map.h"

namespace fv::docprinttest {

std::string SlipFormPath() { return std::string(DOCPRINT_FORMS_DIR) + "/Slip.FVF"; }

std::unique_ptr<FvFedObject> LoadSlipForm(CTempFileList& temp_files) {
    RegisterModelClasses();
    CFvDrawDoc file;
    file.SetTempFileList(&temp_files);
    if (!file.OnOpenDocument(SlipFormPath(), SlipFormPath()) || !file.GetRoot())
        throw std::runtime_error("the slip form does not read: " + SlipFormPath());
    // The caller gets a clone because the root belongs to the local file object, which goes at
    // return.
    return file.GetRoot()->Clone();
}

// The first exact, case-sensitive match wins, searched layer by layer in draw order; a name not
// found throws rather than returning null.
FvObject& ObjectNamed(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return *object;
    throw std::runtime_error("no object " + name);
}

void WriteSlipDocument(const std::string& path, CTempFileList& temp_files, const SlipOptions& options) {
    std::unique_ptr<FvFedObject> form = LoadSlipForm(temp_files);
    auto& amount = dynamic_cast<FvField&>(ObjectNamed(*form, "金額"));
    auto& address = dynamic_cast<FvField&>(ObjectNamed(*form, "お届け先"));
    // Layer 0 is taken as the main layer and layer 1 as the stamp layer; at() throws if the form
    // has fewer layers.
    FvLayer& main_layer = *form->Layers.at(0);
    FvLayer& stamp_layer = *form->Layers.at(1);

    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.SetHeaderKind(options.kind);
    if (!options.password.empty()) {
        document.SetEncrypt(true);
        document.SetPassword(options.password);
        document.SetPrintNotPermitted(options.print_not_permitted);
    }
    document.SetBlankNulls(options.blank_nulls);
    document.SetGlyphSource(options.glyphs);
    const bool collect = options.glyphs != nullptr;
    if (document.Create(path) != 1) throw std::runtime_error("document not created: " + path);
    document.Header().Title = kSlipTitle;
    CDocumentFonts fonts;
    const std::int32_t form_id = document.WriteForm(*form, collect, &fonts);

    FvText added;
    added.Name = "追加文字";
    added.StartX = 5040000;
    added.StartY = 720000;
    added.Width = 1440000;
    added.Height = 576000;
    added.HanFontHeight = added.ZenFontHeight = 2000;
    added.Text = kImmediateText;

    for (std::size_t i = 0; i < std::size(kSlipPages); ++i) {
        CDocumentPage page(&temp_files);
        page.FormId = form_id;
        // The values are cleared before each page, so a value recorded for one page cannot carry
        // into the next.
        testing::ClearFieldValues(*form);
        testing::PageRecorder record(*form, page);
        record.Value(amount, kSlipPages[i].amount);
        record.Value(address, kSlipPages[i].address);
        // The second page (index 1) records its stamp layer as neither visible nor transparent at
        // print, which leaves that page blank.
        if (i == 1) {
            CPropertyMap hidden(kPropCodeVisibleAtPrint, std::int32_t{0});
            hidden.SetValue(kPropCodeTransparentAtPrint, std::int32_t{0});
            record.Layer(stamp_layer, hidden);
        }
        if (i == 2) page.SetObjectList(main_layer.DrawSeq, {&added});
        document.WritePage(page, collect, form.get(), &fonts);
        page.ReleaseObjectLists();
        // Both flags are reset to 1 after every page, so the hiding recorded for page 2 does not
        // reach pages 3 and 4.
        stamp_layer.VisibleAtPrint = stamp_layer.TransparentAtPrint = 1;
    }
    // The font table and the external character map are written only after every page has added to
    // them.
    document.WriteFontTable(fonts);
    document.WriteExtCharMap();
    document.Close();
}

}  // namespace fv::docprinttest
