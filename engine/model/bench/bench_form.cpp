// Loading and saving a form of 2,000 drawing objects (lines with arrow
// heads, boxes, circles, arcs and polygons on two layers) through the
// archive, in memory; saving into a file on disk beside it, and both with
// a large picture embedded in the form.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/image_file_type.h"
#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"

namespace {

using namespace fv;
using platform::archive::MemoryFile;

// Objects are laid out 50 to a row, so the 2,000 fill 40 rows, and each of the five kinds in
// MakeObject gets 400.
constexpr int kObjectCount = 2000;

// Picks the kind from i % 5 and places it in a grid cell taken from i. For i = 123, x = 100000 +
// 23 * 200000 = 4700000 and y = 100000 + 2 * 150000 = 400000, and 123 % 5 = 3 gives an arc. The
// largest x, 9900000 + 180000, stays well inside 32 bits.
std::unique_ptr<FvObject> MakeObject(int i) {
    const std::int32_t x = 100000 + (i % 50) * 200000;
    const std::int32_t y = 100000 + (i / 50) * 150000;
    switch (i % 5) {
    case 0: {
        auto line = std::make_unique<FvLine>();
        line->StartX = x, line->StartY = y, line->EndX = x + 180000, line->EndY = y + 40000;
        line->EndArrowType = kArrow;
        return line;
    }
    case 1: {
        auto box = std::make_unique<FvBox>();
        box->SetRect({x, y, x + 150000, y + 100000});
        box->RoundSize = 20000;
        return box;
    }
    case 2: {
        auto circle = std::make_unique<FvCircle>();
        circle->SetRect({x, y, x + 120000, y + 90000});
        return circle;
    }
    case 3: {
        auto arc = std::make_unique<FvArc>();
        arc->SetRect({x, y, x + 120000, y + 90000});
        arc->ArcType = kArcPie, arc->StartAngle = 4500, arc->EndAngle = 27000;
        return arc;
    }
    default: {
        auto polygon = std::make_unique<FvPolygon>();
        for (int k = 0; k < 6; ++k) polygon->AddPoint({x + k * 20000, y + (k % 2) * 30000});
        return polygon;
    }
    }
}

std::unique_ptr<FvFedObject> MakeForm() {
    auto form = std::make_unique<FvFedObject>();
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "伝票";
    info->EditorVersion = "8,0,5";
    form->SetFormInfo(std::move(info));
    // Objects alternate between these two layers by i % 2, 1,000 on each.
    FvLayer* layers[2] = {form->AppendLayer(std::make_unique<FvLayer>()),
                          form->AppendLayer(std::make_unique<FvLayer>())};
    for (int i = 0; i < kObjectCount; ++i) {
        FvLayer* layer = layers[i % 2];
        FvObject* object = layer->AppendObject(MakeObject(i));
        object->Name = "Object" + std::to_string(i);
        object->SeqNo = i;
        // The count is taken after AppendObject, from the layer the object went to, so it gives a
        // position within that layer rather than within the form.
        object->DrawSeq = static_cast<std::int32_t>(layer->Objects.size());
    }
    return form;
}

// With a hint of 0 the reserve asks for nothing. The archive is closed before release, so the
// bytes are taken out only after writing has ended.
std::string Save(FvFedObject& form, std::size_t size_hint = 0) {
    MemoryFile file;
    file.reserve(size_hint);
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(&form);
    ar.close();
    return file.release();
}

void BM_SaveForm(benchmark::State& state) {
    RegisterModelClasses();
    auto form = MakeForm();
    std::size_t bytes = 0;
    // Only the last pass's size is kept, and each pass saves the same form.
    for (auto _ : state) bytes = Save(*form).size();
    // Bytes processed is the number of passes times one save's size, and the counter reports that
    // size by itself.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveForm)->Unit(benchmark::kMillisecond);

// As a document saves a form it read: with the size it had as a hint.
void BM_SaveFormWithSizeHint(benchmark::State& state) {
    RegisterModelClasses();
    auto form = MakeForm();
    // One untimed save measures the size, and 9/8 adds an eighth of headroom: 800000 bytes gives a
    // hint of 900000. Multiplying before dividing keeps the integer division from dropping the
    // fraction early.
    const std::size_t hint = Save(*form).size() * 9 / 8;
    for (auto _ : state) benchmark::DoNotOptimize(Save(*form, hint).size());
}
BENCHMARK(BM_SaveFormWithSizeHint)->Unit(benchmark::kMillisecond);

// The same save into a file (in the system's temporary folder): the memory
// file should not trail it.
void BM_SaveFormToFile(benchmark::State& state) {
    RegisterModelClasses();
    auto form = MakeForm();
    // The process id in the name keeps runs going at once on one machine from writing the same
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_form." + std::to_string(::getpid()) + ".fvf");
    for (auto _ : state) {
        // The file is opened and destroyed inside each pass, so opening and closing are timed
        // along with writing.
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        CArchive ar(file, CArchive::Mode::store);
        ar.write_object(form.get());
        ar.close();
    }
    // The size on disk after the last pass stands for every pass, and the file is removed only
    // after it has been measured.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFormToFile)->Unit(benchmark::kMillisecond);

// A form of one page holding a 2.5 MB picture embedded in it, in a folder
// of its own with the picture file and the document's work files.
struct PictureForm {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_form_picture." + std::to_string(::getpid()));
    std::string work_folder = folder.string();
    // Holds a pointer to work_folder, which is why work_folder is declared, and so built, before
    // it.
    CTempFileList work{&work_folder};
    // Declared last, so it is destroyed first, before the work list it is given in the
    // constructor.
    std::unique_ptr<FvFedObject> form = MakeForm();

    PictureForm() {
        std::filesystem::create_directories(folder);
        const std::string picture = (folder / "picture.bmp").string();
        std::string bytes(2500000, '\0');
        // Each byte is bits 24 to 31 of i times a fixed multiplier, so the content changes through
        // the file instead of staying zero.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        // The BMP signature is set after the fill, which would otherwise overwrite these two
        // bytes.
        bytes[0] = 'B', bytes[1] = 'M';
        // The DiskFile is a temporary, so it is destroyed, closing the picture file, at the end of
        // this statement, before GetImageFileType is given the path.
        platform::archive::DiskFile(picture, platform::archive::DiskFile::Mode::create)
            .write(bytes.data(), bytes.size());
        auto image = std::make_unique<FvImage>();
        image->FileName = picture;
        image->Width = 1000000, image->Height = 800000;
        image->BitmapType = GetImageFileType(picture);
        form->Layers[0]->AppendObject(std::move(image));
        // Called after the image joins the first layer and before the embedding settings below.
        form->RebuildObjectMap(true);
        form->SetTempFileList(&work);
        form->SetEmbedData(true);
        // The output is thrown away, and running the save here keeps this first one outside the
        // timed loops.
        Save(*form);  // the picture's bytes are kept in a work file from here on
    }
    ~PictureForm() {
        // The work files are deleted before the folder that holds them is removed.
        work.DeleteAll();
        std::filesystem::remove_all(folder);
    }
};

void BM_SavePictureForm(benchmark::State& state) {
    RegisterModelClasses();
    // Built once per benchmark, outside the timed loop, and its constructor has already done one
    // save.
    PictureForm picture;
    std::size_t bytes = 0;
    for (auto _ : state) bytes = Save(*picture.form).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SavePictureForm)->Unit(benchmark::kMillisecond);

void BM_SavePictureFormToFile(benchmark::State& state) {
    RegisterModelClasses();
    PictureForm picture;
    // The form file goes into the picture's folder, so the destructor's remove_all deletes it too.
    const std::filesystem::path path = picture.folder / "form.fvf";
    for (auto _ : state) {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        CArchive ar(file, CArchive::Mode::store);
        ar.write_object(picture.form.get());
        ar.close();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_SavePictureFormToFile)->Unit(benchmark::kMillisecond);

void BM_LoadForm(benchmark::State& state) {
    RegisterModelClasses();
    // The temporary form is destroyed once it has been saved, and only its bytes are kept.
    const std::string bytes = Save(*MakeForm());
    for (auto _ : state) {
        // Each pass opens a fresh memory file over the same bytes, so every read starts at the
        // beginning.
        MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
        benchmark::DoNotOptimize(loaded.object);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadForm)->Unit(benchmark::kMillisecond);

void BM_CloneForm(benchmark::State& state) {
    RegisterModelClasses();
    auto form = MakeForm();
    // The clone is a temporary released at the end of the statement, so freeing it is timed as
    // well.
    for (auto _ : state) benchmark::DoNotOptimize(form->Clone());
}
BENCHMARK(BM_CloneForm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
