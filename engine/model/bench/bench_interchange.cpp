// Writing and reading the interchange form stream of a form of 2,000
// drawing objects on two layers, in memory: line art, fixed texts with
// Japanese texts, data fields, text fields, lists of 3 x 2 cells and
// barcodes.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/archive/memory_file.h"

namespace {

using namespace fv;
using platform::archive::MemoryFile;

// The eight kinds in MakeObject cycle by i % 8, 250 of each, on a grid of 50 columns by 40 rows.
constexpr int kObjectCount = 2000;

// Takes FvText&, so FvData and FvList, which are filled through it below, derive from FvText. The
// text holds a \r\n line break and the number i, so the text of each object differs from the
// others.
void FillText(FvText& text, int i) {
    text.Width = 400000, text.Height = 60000;
    text.Format = "XXXXXXXXXX";
    text.Text = "お届け先　様 ～ " + std::to_string(i) + "\r\n花束－赤・白";
    text.HanFontHeight = text.ZenFontHeight = 1050;
}

// Uses the same grid as the form benchmark: i = 57 gives x = 100000 + 7 * 200000 = 1500000 and y =
// 250000, and 57 % 8 = 1 makes a box.
std::unique_ptr<FvObject> MakeObject(int i) {
    const std::int32_t x = 100000 + (i % 50) * 200000;
    const std::int32_t y = 100000 + (i / 50) * 150000;
    switch (i % 8) {
    case 0: {
        auto line = std::make_unique<FvLine>();
        line->StartX = x, line->StartY = y, line->EndX = x + 180000, line->EndY = y + 40000;
        line->EndArrowType = kArrow;
        return line;
    }
    case 1: {
        auto box = std::make_unique<FvBox>();
        box->SetRect({x, y, x + 150000, y + 100000});
        return box;
    }
    case 2: {
        auto arc = std::make_unique<FvArc>();
        arc->SetRect({x, y, x + 120000, y + 90000});
        return arc;
    }
    case 3: {
        auto polygon = std::make_unique<FvPolygon>();
        for (int k = 0; k < 6; ++k) polygon->AddPoint({x + k * 20000, y + (k % 2) * 30000});
        return polygon;
    }
    case 4: {
        auto text = std::make_unique<FvText>();
        FillText(*text, i);
        return text;
    }
    case 5: {
        auto data = std::make_unique<FvData>();
        FillText(*data, i);
        data->FieldNumber = i;
        return data;
    }
    case 6: {
        auto list = std::make_unique<FvList>();
        FillText(*list, i);
        list->ListColumns = 3, list->ListRows = 2;
        // One local cell, filled once, is passed to all six positions of the 3 by 2 list.
        FvData cell;
        FillText(cell, i);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) list->SetCell(column, row, &cell);
        return list;
    }
    default: {
        auto barcode = std::make_unique<FvBarcode>();
        barcode->Width = 300000, barcode->Height = 80000, barcode->Data = "4901234567894";
        return barcode;
    }
    }
}

std::unique_ptr<FvFedObject> MakeForm() {
    // Registration happens here, so every benchmark in this file gets it by building a form.
    RegisterModelClasses();
    auto form = std::make_unique<FvFedObject>();
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "伝票";
    info->CreateTime = "2024/03/01 09:30:00";
    form->SetFormInfo(std::move(info));
    FvLayer* layers[2] = {form->AppendLayer(std::make_unique<FvLayer>()),
                          form->AppendLayer(std::make_unique<FvLayer>())};
    for (int i = 0; i < kObjectCount; ++i) {
        FvLayer* layer = layers[i % 2];
        FvObject* object = layer->AppendObject(MakeObject(i));
        object->Name = "項目" + std::to_string(i);
        // A position within the layer, read after the append, while objects alternate between the
        // two layers.
        object->DrawSeq = static_cast<std::int32_t>(layer->Objects.size());
    }
    // Called once, after all 2,000 objects are placed.
    form->RebuildObjectMap(true);
    return form;
}

// A file that keeps nothing but its length: the writer's own cost, without
// the growth of a file in memory.
class DiscardFile : public platform::archive::File {
public:
    // Gives back no bytes, so this file is used only for writing.
    std::size_t read(void*, std::size_t) override { return 0; }
    // Keeps only the count: writes of 10 and 6 bytes leave position 16.
    void write(const void*, std::size_t size) override { position_ += size; }
    // The origin is ignored and the offset is taken as absolute.
    std::uint64_t seek(std::int64_t offset, Origin) override { return position_ = static_cast<std::uint64_t>(offset); }
    std::uint64_t position() const override { return position_; }
    // Length is the current position, which after sequential writes equals the total written.
    std::uint64_t length() const override { return position_; }

private:
    std::uint64_t position_ = 0;
};

std::string Write(FvFedObject& form) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    CInterchangeStream().WriteForm(ar, form);
    ar.close();
    // Copies the bytes out, since the memory file ends when the function returns.
    return std::string(file.view());
}

void BM_WriteInterchangeForm(benchmark::State& state) {
    auto form = MakeForm();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        DiscardFile file;
        CArchive ar(file, CArchive::Mode::store);
        CInterchangeStream().WriteForm(ar, *form);
        ar.close();
        // Read after close, so the count is taken once writing has ended.
        bytes = file.length();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteInterchangeForm)->Unit(benchmark::kMillisecond);

// The same into a file in memory, which grows as it is written.
void BM_WriteInterchangeFormToMemory(benchmark::State& state) {
    auto form = MakeForm();
    for (auto _ : state) {
        MemoryFile file;
        CArchive ar(file, CArchive::Mode::store);
        CInterchangeStream().WriteForm(ar, *form);
        ar.close();
        // Passing the written buffer's address keeps the compiler from discarding the write.
        benchmark::DoNotOptimize(file.bytes().data());
    }
}
BENCHMARK(BM_WriteInterchangeFormToMemory)->Unit(benchmark::kMillisecond);

void BM_ReadInterchangeForm(benchmark::State& state) {
    // Written once before timing, and each pass reads these same bytes.
    const std::string bytes = Write(*MakeForm());
    for (auto _ : state) {
        MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        // A fresh form is built each pass and destroyed at the end of it, so both building and
        // freeing are timed.
        FvFedObject form;
        CInterchangeStream().ReadForm(ar, form);
        benchmark::DoNotOptimize(form.Layers.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadInterchangeForm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
