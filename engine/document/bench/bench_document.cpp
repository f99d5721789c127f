// A document of 1,000 pages of one A4 form with 60 changed values per page:
// writing it (plain and compressed), reopening it and reading every page
// (applied to a copy of the form), and the Huffman codec beside zlib's
// compress on the same bytes (the document's data stream) in the same run.
//
// Counters: file_bytes, data_bytes (the data stream), ratio (compressed
// file over plain file), and bytes per second for the codecs.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/document/codec/huffman_codec.h"
#include "engine/document/file/document_file.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_text.h"
#include "testsupport/testsupport.h"

namespace {

using namespace fv;

// Every page carries kFields values, so one document holds kPages × kFields = 60,000 of them.
constexpr int kPages = 1000;
constexpr int kFields = 60;

// An A4 delivery slip: fixed captions and 60 data fields.
std::unique_ptr<FvFedObject> MakeA4Form() {
    RegisterModelClasses();
    auto form = std::make_unique<FvFedObject>();
    auto info = std::make_unique<FvFormInfo>();
    info->Name = "納品書";
    info->PaperSize = 2;
    info->PaperWidth = 11905511;
    info->PaperLength = 16837795;
    form->SetFormInfo(std::move(info));
    for (int no = 0; no < 2; ++no) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = no;
        font->FontName = no == 0 ? "ＭＳ 明朝" : "ＭＳ ゴシック";
        form->AppendFont(std::move(font));
    }
    FvLayer& layer = *form->AppendLayer(std::make_unique<FvLayer>());
    for (int i = 0; i < kFields; ++i) {
        // Four columns and fifteen rows: field i sits in column i % 4 and row i / 4, so field 5
        // starts at x = 300000 + 2700000 = 3000000 and y = 600000 + 1000000 = 1600000.
        const std::int32_t x = 300000 + (i % 4) * 2700000, y = 600000 + (i / 4) * 1000000;
        auto caption = std::make_unique<FvText>();
        caption->Name = "見出し" + std::to_string(i);
        caption->Text = "品名・数量・金額 " + std::to_string(i);
        // The caption takes the top 300000 of its cell and the data field the band from 320000 to
        // 620000 below the cell's top, so the two never overlap.
        caption->SetRect({x, y, x + 2500000, y + 300000});
        // Each caption is appended just before its field, so the layer's objects alternate
        // caption, field and the field of number i is object 2 * i + 1.
        layer.AppendObject(std::move(caption));
        auto field = std::make_unique<FvData>();
        field->Name = "欄" + std::to_string(i);
        field->FieldNumber = i;
        // Only every third field, those with i % 3 == 0, gets a number format; the rest keep an
        // empty one.
        field->Format = i % 3 == 0 ? "ZZZ,ZZ9" : "";
        field->SetRect({x, y + 320000, x + 2500000, y + 620000});
        layer.AppendObject(std::move(field));
    }
    layer.RenumberDrawSeq(false);
    form->RebuildObjectMap(true);
    return form;
}

// Deterministic values in four shapes chosen by field % 4, so every write gives the same bytes;
// for page 3, field 4 the first shape gives (3 × 37 + 4 × 1080) % 1000000 = 4431.
std::string ValueOf(int page, int field) {
    switch (field % 4) {
    case 0: return std::to_string((page * 37 + field * 1080) % 1000000);
    case 1: return "お届け先 " + std::to_string(page) + " 様";
    case 2: return "東京都千代田区丸の内" + std::to_string(field) + "-" + std::to_string(page % 50);
    default: return "ﾌﾗﾜｰｱﾚﾝｼﾞﾒﾝﾄ No." + std::to_string(page * kFields + field);
    }
}

struct Job {
    // Member order matters: dir is made before folder, folder before temp_files, which keeps
    // folder's address, and the form comes last.
    testsupport::TempDir dir{"bench-document"};
    std::string folder = dir.path().string();
    CTempFileList temp_files{&folder};
    std::unique_ptr<FvFedObject> form = MakeA4Form();

    // Each call writes the same file name again for its mode, so the file of the last call is the
    // one measured.
    std::string Write(bool compress) {
        const std::string path = (dir / (compress ? "packed.cid" : "plain.cid")).string();
        CDocumentFile document;
        document.SetTempFileList(&temp_files);
        document.SetCompress(compress);
        document.Create(path);
        CDocumentPage page(&temp_files);
        // The form goes into the document once; each page refers to it by the returned id.
        page.FormId = document.WriteForm(*form, false, nullptr);
        for (int number = 1; number <= kPages; ++number) {
            // One page object carries every page: all 60 field values are set again before each
            // WritePage, picking the data fields at the odd object indices.
            for (int field = 0; field < kFields; ++field)
                page.ObjectValues.SetValue(form->Layers[0]->Objects[2 * field + 1]->SeqNo, 1001, ValueOf(number, field),
                                           0, 0);
            document.WritePage(page, false, form.get(), nullptr);
        }
        // An empty font table is written before the document is closed.
        document.WriteFontTable({});
        document.Close();
        return path;
    }

    void ReadAll(const std::string& path) {
        CDocumentFile document;
        document.SetTempFileList(&temp_files);
        document.Open(path);
        // Pages are numbered from 1 up to the count the reopened document reports.
        for (int number = 1; number <= document.GetPageCount(); ++number) {
            CDocumentPage page(&temp_files);
            document.ReadPage(page, number);
            // Applying the values to the page's copy of the form is part of the timed work;
            // DoNotOptimize keeps the result from being dropped.
            page.ApplyValues();
            benchmark::DoNotOptimize(page.PageForm.get());
        }
        document.Close();
        // Run after every full read, so temporary files from one iteration are not carried into
        // the next.
        temp_files.DeleteAll();
    }
};

// One Job for the whole run: built on first use, its folder, temporary-file list and form are
// shared by every benchmark below.
Job& TheJob() {
    static Job job;
    return job;
}

std::uint64_t FileSize(const std::string& path) { return std::filesystem::file_size(path); }

void BM_WriteDocument(benchmark::State& state) {
    // Range 0 writes a plain document and 1 a compressed one, as the Arg calls register.
    const bool compress = state.range(0) != 0;
    std::string path;
    for (auto _ : state) path = TheJob().Write(compress);
    // The size is taken after the timed loop, from the file the last iteration wrote.
    state.counters["file_bytes"] = static_cast<double>(FileSize(path));
    if (compress) {
        // The plain file is written outside the timed loop, only to give the ratio of compressed
        // over plain.
        const std::string plain = TheJob().Write(false);
        state.counters["ratio"] = static_cast<double>(FileSize(path)) / static_cast<double>(FileSize(plain));
    }
}
BENCHMARK(BM_WriteDocument)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);

void BM_ReopenAndReadEveryPage(benchmark::State& state) {
    // The document is written once before the loop, so only reopening and reading are timed.
    const std::string path = TheJob().Write(state.range(0) != 0);
    for (auto _ : state) TheJob().ReadAll(path);
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_ReopenAndReadEveryPage)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);

// The data stream of the plain document: what compression works on.
const std::string& DataStream() {
    // Built once, on first use: the plain document is written, reopened and its whole data stream
    // copied, so every codec benchmark works on the same bytes.
    static const std::string bytes = [] {
        CDocumentFile document;
        document.SetTempFileList(&TheJob().temp_files);
        document.Open(TheJob().Write(false));
        return document.DataStream().Bytes();
    }();
    return bytes;
}

void BM_HuffmanCompress(benchmark::State& state) {
    const std::string& data = DataStream();
    std::size_t size = 0;
    // Only the last iteration's output size is kept, for the ratio counter.
    for (auto _ : state) size = CHuffmanCodec::Compress(data).size();
    // Throughput counts the uncompressed input, iterations × data.size().
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["data_bytes"] = static_cast<double>(data.size());
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(data.size());
}
BENCHMARK(BM_HuffmanCompress)->Unit(benchmark::kMillisecond);

void BM_HuffmanExpand(benchmark::State& state) {
    const std::string& data = DataStream();
    // Packed outside the loop, so only expansion is timed.
    const std::string packed = CHuffmanCodec::Compress(data);
    std::string out;
    // Expand empties out first, so after the loop it holds one expansion, checked against the
    // input; swap_length false reads the four length bytes low byte first, as Encode wrote them.
    for (auto _ : state) CHuffmanCodec::Expand(out, packed, false);
    if (out != data) state.SkipWithError("expansion differs");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_HuffmanExpand)->Unit(benchmark::kMillisecond);

// zlib as a yardstick only: compress() at its default level, and inflate.
void BM_ZlibCompress(benchmark::State& state) {
    const std::string& data = DataStream();
    // compressBound gives a buffer large enough for any output compress can make from data.size()
    // bytes.
    std::string out(compressBound(data.size()), '\0');
    uLongf size = 0;
    for (auto _ : state) {
        // compress takes size as the buffer's capacity on entry and returns the produced length in
        // it, so it is reset each iteration; the last value feeds the ratio.
        size = static_cast<uLongf>(out.size());
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(data.size());
}
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
    const std::string& data = DataStream();
    std::string packed(compressBound(data.size()), '\0');
    uLongf packed_size = static_cast<uLongf>(packed.size());
    // Compressed once outside the loop; packed_size is then the length of the zlib stream.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(data.data()),
             data.size());
    // Exactly the original size, which is what uncompress produces from this stream.
    std::string out(data.size(), '\0');
    for (auto _ : state) {
        // Reset every iteration, since uncompress overwrites it with the produced length.
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed_size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
