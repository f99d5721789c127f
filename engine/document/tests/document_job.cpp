/*
 * Builds and checks the three-page document job that the document tests share. WriteDocumentJob
 * drives a PageRecorder over each live form, so each recorded page value is also applied to that
 * form. It then writes the page and keeps a clone of the form in expected. ExpectDocumentJob reads
 * the pages back, applies their stored values to the form copy read with each page, and compares
 * the result with those clones. Both functions use the same numbering: expected[n - 1] is the
 * form's state after page n.
 */
#include "engine/document/tests/document_job.h"

#include <gtest/gtest.h>

#include "engine/document/file/document_file.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/tests/interchange_test_support.h"
#include "engine/model/tests/text_test_support.h"

namespace fv::testing {
namespace {

// Returns the first object with the given name on any layer, searching the layers in order. The
// dynamic_cast to a reference throws std::bad_cast if that object is not a T, and a name that is
// not found throws std::runtime_error.
template <class T>
T& ObjectNamed(FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return dynamic_cast<T&>(*object);
    throw std::runtime_error("no object " + name);
}

template <class T>
T& NthOfKind(FvLayer& layer, int kind, int nth = 0) {
    for (const auto& object : layer.Objects)
        if (object->GetObjectType() == kind && nth-- == 0) return dynamic_cast<T&>(*object);
    throw std::runtime_error("no such object");
}

}  // namespace

DocumentJob WriteDocumentJob(CDocumentFile& document, CTempFileList& temp_files, const std::string& picture) {
    DocumentJob job;
    job.text_form = MakeTextForm(false);
    job.every_kind_form = MakeEveryKindForm(temp_files);
    ClearFieldValues(*job.text_form);
    ClearFieldValues(*job.every_kind_form);
    // Only this one font goes into the job, so the read-back check expects a table of exactly one
    // entry with this name.
    auto font = std::make_unique<FvFontDesc>();
    font->FontNo = -1;
    font->FontName = "ＭＳ Ｐゴシック";
    job.fonts.push_back(std::move(font));

    FvFedObject& a = *job.text_form;
    FvFedObject& b = *job.every_kind_form;
    // Each page and its recorder live through the whole job. Page 3 reuses page_a and record_a, so
    // the object values recorded for page 1 stay in page_a and are written again with page 3's
    // own.
    CDocumentPage page_a(&temp_files), page_b(&temp_files);
    PageRecorder record_a(a, page_a), record_b(b, page_b);
    FvLayer& layer_a = *a.Layers[0];

    // The id that WriteForm returns is stored in the page before that page is written.
    page_a.FormId = document.WriteForm(a, false, &job.fonts);
    record_a.Form(CPropertyMap(510, std::int32_t{2}));
    record_a.Value(NthOfKind<FvField>(layer_a, kObjectTypeData), "1,080");
    record_a.Value(NthOfKind<FvField>(layer_a, kObjectTypeTextField), "お届け先\r\n東京都");
    auto& list = NthOfKind<FvList>(layer_a, kObjectTypeList);
    record_a.Cell(list, 0, 0, "りんご");
    record_a.Cell(list, 2, 1, "3");
    auto& text = NthOfKind<FvText>(layer_a, kObjectTypeText);
    record_a.Object(text, CPropertyMap(2, std::int32_t{0x00FF00}));
    record_a.MoveObject(text, true);
    record_a.Printer(1500, 2);
    document.WritePage(page_a, false, &a, &job.fonts);
    // Cloned after the write, so the clone holds the form with every page 1 change applied.
    job.expected.push_back(a.Clone());
    // Printer values are dropped before page 3 reuses page_a, which is why only page 1 reads back
    // a printer value.
    page_a.PrinterValues.RemoveAll();

    page_b.FormId = document.WriteForm(b, false, &job.fonts);
    record_b.Object(ObjectNamed<FvImage>(b, "ロゴ"), CPropertyMap(69, picture));
    record_b.Value(ObjectNamed<FvField>(b, "データ"), "値");
    record_b.Layer(*b.Layers[2], CPropertyMap(74, std::int32_t{0}));
    record_b.MoveLayer(*b.Layers[0], true);
    record_b.Object(ObjectNamed<FvText>(b, "固定文字"), CPropertyMap(35, std::string("差し替え")));
    document.WritePage(page_b, false, &b, &job.fonts);
    job.expected.push_back(b.Clone());

    // These changes come on top of page 1's values, which page_a still holds, and record_a's move
    // numbering continues.
    record_a.Value(NthOfKind<FvField>(layer_a, kObjectTypeData), "2,160");
    record_a.Cell(list, 1, 1, "みかん");
    FvText added_text;
    added_text.Name = "追加文字";
    added_text.Text = "このページだけ";
    FvBox added_box;
    added_box.Name = "追加枠";
    // Page 3's own objects are keyed by the layer's DrawSeq, the same id the reader looks up in
    // ObjectLists.
    job.added_layer = layer_a.DrawSeq;
    page_a.SetObjectList(job.added_layer, {&added_text, &added_box});
    document.WritePage(page_a, false, &a, &job.fonts);
    // The object lists point at added_text and added_box, which are locals of this function, so
    // they are released right after the write.
    page_a.ReleaseObjectLists();
    job.expected.push_back(a.Clone());

    // The font table and glyph map are written once, after all pages.
    document.WriteFontTable(job.fonts);
    document.WriteExtCharMap();
    return job;
}

void ExpectDocumentJob(CDocumentFile& document, const DocumentJob& job, CTempFileList& temp_files,
                       const std::string& where) {
    ASSERT_EQ(document.GetPageCount(), 3) << where;
    // The font table is read back explicitly and must hold the single font written.
    document.ReadFontTable();
    ASSERT_EQ(document.Fonts().size(), 1u) << where;
    EXPECT_EQ(document.Fonts()[0]->FontName, "ＭＳ Ｐゴシック") << where;
    for (int number : {3, 1, 2}) {
        const std::string at = where + ", page " + std::to_string(number);
        CDocumentPage page(&temp_files);
        // Page numbers are 1-based here: the number both selects the page and indexes expected at
        // number - 1.
        document.ReadPage(page, number);
        ASSERT_NE(page.PageForm, nullptr) << at;
        // ApplyValues brings the page's stored values into PageForm, the copy of the form read
        // with the page, before the comparison.
        page.ApplyValues();
        ExpectSamePageState(*job.expected[number - 1], *page.PageForm, at);
        EXPECT_EQ(page.PrinterValues.GetCount(), number == 1 ? 1u : 0u) << at;
        if (number == 1) {
            // The printer value is looked up under object id 0, code 1500 and cell 0:0, the key
            // the record from PageRecorder::Printer gets.
            const CFieldValue* orientation = page.PrinterValues.Lookup({0, 1500, 0, 0});
            ASSERT_NE(orientation, nullptr) << at;
            EXPECT_EQ(std::get<std::int32_t>(orientation->Change->value), 2) << at;
        }
        // Only page 3 had object lists, so the other pages must read back none.
        if (number == 3) {
            const CPageObjectList* added = page.ObjectLists.Lookup(job.added_layer);
            ASSERT_NE(added, nullptr) << at;
            ASSERT_EQ(added->Objects.size(), 2u) << at;
            EXPECT_EQ(added->Objects[0]->Name, "追加文字") << at;
            EXPECT_EQ(dynamic_cast<const FvText&>(*added->Objects[0]).Text, "このページだけ") << at;
            EXPECT_EQ(added->Objects[1]->GetObjectType(), kObjectTypeBox) << at;
        } else {
            EXPECT_TRUE(page.ObjectLists.IsEmpty()) << at;
        }
    }
}

}  // namespace fv::testing
