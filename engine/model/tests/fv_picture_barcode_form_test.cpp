// Pictures, picture fields and barcodes inside whole forms: the current
// and the legacy format round-trip byte for byte, the legacy save leaves
// out what it cannot hold, and clones of a form keep every member.

#include <gtest/gtest.h>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/image_file_type.h"
#include "engine/model/serial/serialize_context.h"
#include "engine/model/symbols/fv_barcode.h"
#include "form_test_support.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::LoadForm;
using testing::SaveForm;
using testing::WithClassSchema;

class PictureBarcodeForm : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::set_now(platform::clock::DateTime{2025, 6, 7, 8, 9, 10}); }
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    // The four members are declared in the order they depend on each other. work_folder_ is built
    // from dir_, so dir_ must come first. list_ keeps a pointer to work_folder_, so work_folder_
    // must come before it. Members are destroyed in reverse order, so list_ goes before the string
    // it points to.
    testsupport::ScopedRegistry registry_;
    testsupport::TempDir dir_;
    std::string work_folder_ = dir_.path().string();
    CTempFileList list_{&work_folder_};
};

// Every compared member is derived from n, so each added picture differs from the others. For n =
// 2 this gives StartX 20000, StartY 40000, Width 300002, Height 200002, Frame 0, LineStyle 2 and
// Extra67 2. The layer takes ownership of the image, and the function returns a reference to the
// object the layer now holds.
FvImage& AddPicture(FvLayer& layer, std::unique_ptr<FvImage> image, const std::string& file, std::int32_t type, int n) {
    image->Name = "写真" + std::to_string(n);
    image->StartX = 10000 * n;
    image->StartY = 20000 * n;
    image->Width = 300000 + n;
    image->Height = 200000 + n;
    image->FileName = file;
    image->BitmapType = type;
    image->BitmapWidth = 64;
    image->BitmapHeight = 48;
    image->Frame = n % 2;
    image->LineStyle = static_cast<std::int16_t>(n % 5);
    image->Extra67 = n;
    return static_cast<FvImage&>(*layer.AppendObject(std::move(image)));
}

// The type is set twice: once through the BarcodeType member and once through SetType. Direction
// and AdjustType cycle through 1 to 4, so n = 4 gives 1 and n = 5 gives 2. Only the first BarSize
// entry is set from n.
FvBarcode& AddBarcode(FvLayer& layer, std::int32_t type, const std::string& data, int n) {
    auto& b = static_cast<FvBarcode&>(*layer.AppendObject(std::make_unique<FvBarcode>()));
    b.Name = "バーコード" + std::to_string(n);
    b.BarcodeType = type;
    b.SetType(type);
    b.BarSize[0] = n;
    b.Width = 1000000;
    b.Height = 200000;
    b.FieldNumber = n;
    b.Data = data;
    b.Direction = 1 + n % 4;
    b.AdjustType = 1 + n % 4;
    return b;
}

// StartY, DocumentFlag and the bitmap sizes are not compared here.
void ExpectSamePicture(const FvImage& e, const FvImage& a) {
    EXPECT_EQ(e.Name, a.Name);
    EXPECT_EQ(e.StartX, a.StartX);
    EXPECT_EQ(e.Width, a.Width);
    EXPECT_EQ(e.Height, a.Height);
    EXPECT_EQ(e.FileName, a.FileName);
    EXPECT_EQ(e.BitmapType, a.BitmapType);
    EXPECT_EQ(e.Frame, a.Frame);
    EXPECT_EQ(e.LineStyle, a.LineStyle);
    EXPECT_EQ(e.Extra67, a.Extra67);
    EXPECT_EQ(e.Embed, a.Embed);
    EXPECT_EQ(e.DataSize, a.DataSize);
}

void ExpectSameBarcode(const FvBarcode& e, const FvBarcode& a, bool with_data) {
    EXPECT_EQ(e.Name, a.Name);
    EXPECT_EQ(e.BarcodeType, a.BarcodeType);
    EXPECT_EQ(e.BarSizeCount, a.BarSizeCount);
    EXPECT_EQ(e.BarSize, a.BarSize);
    EXPECT_EQ(e.FieldNumber, a.FieldNumber);
    EXPECT_EQ(e.Direction, a.Direction);
    EXPECT_EQ(e.AdjustType, a.AdjustType);
    // When with_data is false, the loaded barcode must have empty Data, whatever the original
    // held.
    EXPECT_EQ(a.Data, with_data ? e.Data : "");
}

TEST_F(PictureBarcodeForm, CurrentFormatRoundTripsByteForByte) {
    const std::string picture = (dir_ / "logo.png").string();
    // The file starts with the PNG signature and has 300 filler bytes after it. The second picture
    // names this file, and the loaded copy is later expected to carry an EmbedFile with the same
    // contents.
    testsupport::write_file(picture, "\x89PNG" + std::string(300, 'x'));

    auto form = testing::MakeSampleForm(false);
    FvLayer& layer = *form->Layers[0];
    AddPicture(layer, std::make_unique<FvImage>(), "fixed.bmp", kImageBmp, 1);
    AddPicture(layer, std::make_unique<FvImage>(), picture, kImagePng, 2).DocumentFlag = 1;
    auto& field = static_cast<FvImageField&>(AddPicture(layer, std::make_unique<FvImageField>(), "", -1, 3));
    field.FieldNumber = 8;
    field.URL = "https://example.invalid/photo.jpg";
    // The length argument keeps all three bytes, so the data includes the NUL in the middle.
    AddBarcode(layer, kBarcodeCode128, std::string("A\0B", 3), 4);
    AddBarcode(layer, kBarcodeCustomer, "1600014", 5);
    // The object map is rebuilt and the temp file list is attached before saving, because the save
    // works on the form as it stands.
    form->RebuildObjectMap(true);
    form->SetTempFileList(&list_);

    const std::string bytes = SaveForm(*form);
    std::unique_ptr<FvFedObject> loaded;
    {
        // The scope gives the load the temp file list. It closes before any of the checks run.
        CSerializeContextScope context(&list_);
        loaded = LoadForm(bytes);
    }
    ASSERT_TRUE(loaded);
    testing::ExpectSameForm(*form, *loaded);
    const auto& objects = loaded->Layers[0]->Objects;
    // The five added objects are the last ones on the layer, after the sample form's own. So the
    // same index finds them in both the source and the loaded form.
    const std::size_t first = objects.size() - 5;
    for (std::size_t i = 0; i < 3; ++i)
        ExpectSamePicture(dynamic_cast<const FvImage&>(*layer.Objects[first + i]),
                          dynamic_cast<const FvImage&>(*objects[first + i]));
    EXPECT_EQ(dynamic_cast<const FvImageField&>(*objects[first + 2]).URL, field.URL);
    for (std::size_t i = 3; i < 5; ++i)
        ExpectSameBarcode(dynamic_cast<const FvBarcode&>(*layer.Objects[first + i]),
                          dynamic_cast<const FvBarcode&>(*objects[first + i]), true);
    const auto& embedded = dynamic_cast<const FvImage&>(*objects[first + 1]);
    EXPECT_EQ(testsupport::read_file(embedded.EmbedFile), testsupport::read_file(picture));

    // The loaded form needs its own temp file list before it can be saved again and give the same
    // bytes.
    loaded->SetTempFileList(&list_);
    EXPECT_EQ(SaveForm(*loaded), bytes);
    // A clone of the loaded form has a work file of its own for the picture.
    auto clone = loaded->Clone();
    const auto& cloned = dynamic_cast<const FvImage&>(*clone->Layers[0]->Objects[first + 1]);
    EXPECT_NE(cloned.EmbedFile, embedded.EmbedFile);
    EXPECT_EQ(testsupport::read_file(cloned.EmbedFile), testsupport::read_file(picture));
}

TEST_F(PictureBarcodeForm, LegacyFormatKeepsWhatItCanAndRoundTrips) {
    // The legacy sample form is used, and the objects go on its second layer.
    auto form = testing::MakeSampleForm(true);
    FvLayer& layer = *form->Layers[1];
    AddPicture(layer, std::make_unique<FvImage>(), "fixed.bmp", kImageBmp, 1);
    AddPicture(layer, std::make_unique<FvImage>(), "photo.jpg", kImageJpeg, 2);
    AddPicture(layer, std::make_unique<FvImage>(), "ScanData", kImageTiff, 3);
    AddPicture(layer, std::make_unique<FvImageField>(), "photo.png", kImagePng, 4);
    AddBarcode(layer, kBarcodeJan13, "490123456789", 5);
    AddBarcode(layer, kBarcodeUpcA, "03600029145", 6);
    AddBarcode(layer, kBarcodeNw7, "A123B", 7);
    form->RebuildObjectMap(true);
    const std::size_t count = layer.Objects.size();

    form->SaveMode = kSaveModeLegacy;
    // The legacy save is rewritten under class schema 10, the schema an older reader expects. The
    // reload and the re-save below both go through this same rewrite.
    const std::string bytes = WithClassSchema(SaveForm(*form), 10);
    // The legacy save removes objects from the source layer itself. That is why the count drops by
    // three and the later indexes refer to what is left.
    ASSERT_EQ(layer.Objects.size(), count - 3) << "the JPEG, the scanned data and the UPC-A barcode are left out";

    auto loaded = LoadForm(bytes);
    ASSERT_TRUE(loaded);
    testing::ExpectSameForm(*form, *loaded);
    const auto& objects = loaded->Layers[1]->Objects;
    // Four objects remain, in this order: the BMP picture, the PNG picture field, the JAN-13
    // barcode and the NW-7 barcode.
    const std::size_t first = objects.size() - 4;
    ExpectSamePicture(dynamic_cast<const FvImage&>(*layer.Objects[first]),
                      dynamic_cast<const FvImage&>(*objects[first]));
    ExpectSamePicture(dynamic_cast<const FvImage&>(*layer.Objects[first + 1]),
                      dynamic_cast<const FvImage&>(*objects[first + 1]));
    EXPECT_EQ(objects[first + 1]->GetObjectType(), kObjectTypeImageField) << "picture fields stay whatever they show";
    // Barcodes are compared with with_data false because a legacy round trip loses their data.
    for (std::size_t i = 2; i < 4; ++i)
        ExpectSameBarcode(dynamic_cast<const FvBarcode&>(*layer.Objects[first + i]),
                          dynamic_cast<const FvBarcode&>(*objects[first + i]), false);

    loaded->SaveMode = kSaveModeLegacy;
    EXPECT_EQ(WithClassSchema(SaveForm(*loaded), 10), bytes);
}

}  // namespace
}  // namespace fv
