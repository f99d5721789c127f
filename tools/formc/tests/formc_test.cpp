// The form compiler end to end: a source with every object kind compiles,
// dumps back to the same text and compiles to the same bytes; python3-olefile
// finds the archive the engine wrote in "Contents"; the flat twin loads the
// same; the engine reads the compiled form; the build compiles a folder of
// sources; and sources with mistakes are refused with their line.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_qr.h"
#include "platform/clock/clock.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"
#include "tools/formc/form_compiler.h"
#include "tools/formc/form_vocabulary.h"
#include "tools/formc/value_text.h"

namespace formc {
namespace {

// The sample source several tests compare byte for byte with a dump, so its text must be exactly
// what the dumper prints for its own form file.
const std::string kEveryKind = std::string(ORVANE_TEST_DATA) + "/forms/EveryKind.xml";

// Each test gets its own temporary folder and a ScopedRegistry for its lifetime. Compile always
// writes form.FVF, or flat.FVF, in that folder, so a second Compile of the same kind replaces the
// first file.
class FormCompiler : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Compile(const std::string& source, bool flat = false) {
        const std::string out = Path(flat ? "flat.FVF" : "form.FVF");
        CompileFormFile(source, out, flat);
        return out;
    }

    testsupport::TempDir dir_;
    testsupport::ScopedRegistry registry_;
};

TEST_F(FormCompiler, EveryKindCompilesDumpsAndCompilesAgainUnchanged) {
    const std::string source = testsupport::read_file(kEveryKind);
    const std::string compiled = Compile(kEveryKind);
    // Equality means the dump reproduces the source's element order, indentation and left-out
    // defaults exactly.
    EXPECT_EQ(DumpFormFile(compiled), source) << "the source is the dump of its own form file";

    testsupport::write_file(Path("dumped.xml"), DumpFormFile(compiled));
    CompileFormFile(Path("dumped.xml"), Path("again.FVF"), false);
    // The recompiled dump must give the same bytes, so nothing the compiler stores may depend on
    // the run.
    EXPECT_EQ(testsupport::read_file(Path("again.FVF")), testsupport::read_file(compiled));
}

TEST_F(FormCompiler, TheSampleHoldsEveryObjectKindAndEveryTagHasAKind) {
    fv::RegisterModelClasses();
    fv::CFvDrawDoc doc;
    fv::CTempFileList work;
    doc.SetTempFileList(&work);
    ASSERT_TRUE(doc.OnOpenDocument(Compile(kEveryKind), "EveryKind.FVF"));
    std::set<std::string> found;
    for (const auto& layer : doc.GetRoot()->Layers)
        for (const auto& object : layer->Objects) found.insert(object->GetRuntimeClass().name);
    std::set<std::string> kinds;
    for (const ElementKind& kind : ObjectKinds()) kinds.insert(kind.name);
    // The two sets match only if the sample holds at least one object of each kind and no object
    // of a class without a kind.
    EXPECT_EQ(found, kinds);

    // Every tag a layer can hold makes an object the text form can carry.
    for (std::uint32_t tag = fv::kTagFvObject; tag <= fv::kTagFvMacroPdf; ++tag) {
        std::unique_ptr<fv::FvObject> object = fv::FvObject::CreateFromClassTag(tag);
        if (object) {
            EXPECT_NE(FindObjectKind(object->GetRuntimeClass().name), nullptr) << std::hex << tag;
        }
    }
    EXPECT_EQ(kinds.size(), 16u);
}

TEST_F(FormCompiler, OlefileFindsTheArchiveTheEngineWroteInContents) {
    const std::string compiled = Compile(kEveryKind);
    const std::string script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(sorted('/'.join(e) for e in ole.listdir(streams=True, storages=True)))
sys.stdout.write(ole.openstream('Contents').read().hex())
)";
    // The script prints the sorted entry paths on one line and then the Contents bytes as
    // lowercase hex. The split at the first newline relies on that order.
    const std::string out = testsupport::run_python(script, {compiled}).out;
    const std::size_t newline = out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    // Python prints the names in repr form, so the stream name's leading byte 0x01 appears as
    // \x01, written \\x01 in this C++ literal.
    EXPECT_EQ(out.substr(0, newline), "['Contents', 'Embedding 1', 'Embedding 1/\\x01Ole']");

    fv::CFvDrawDoc doc;
    fv::CTempFileList work;
    doc.SetTempFileList(&work);
    ASSERT_TRUE(doc.OnOpenDocument(compiled, compiled));
    std::string hex;
    // Hex digits are built by hand in lowercase to match Python's bytes.hex().
    for (const unsigned char c : doc.GetStorage().find("Contents")->data) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(out.substr(newline + 1), hex);
    // Written at the time the form says it was, the engine's archive is the same.
    platform::clock::set_now(platform::clock::DateTime{2025, 4, 2, 11, 30, 0});
    EXPECT_EQ(doc.SaveContents(), doc.GetStorage().find("Contents")->data);
    // Resetting the clock to nullopt keeps later tests on the real time.
    platform::clock::set_now(std::nullopt);
}

TEST_F(FormCompiler, FlatTwinHoldsTheSameArchive) {
    const std::string compound = Compile(kEveryKind);
    const std::string flat = Compile(kEveryKind, true);
    fv::CFvDrawDoc doc;
    fv::CTempFileList work;
    doc.SetTempFileList(&work);
    ASSERT_TRUE(doc.OnOpenDocument(compound, compound));
    // The flat file is nothing but the bytes of the compound file's Contents stream.
    EXPECT_EQ(testsupport::read_file(flat), doc.GetStorage().find("Contents")->data);
    // The flat file has no room for the OLE storages: its dump lacks them only.
    std::string source = testsupport::read_file(kEveryKind);
    // Cuts from the first two-space-indented <Storage up to the closing root tag. The storages
    // must therefore be the root's last children in the sample.
    source.erase(source.find("  <Storage"), source.find("</FvFedObject>") - source.find("  <Storage"));
    EXPECT_EQ(DumpFormFile(flat), source);
}

TEST_F(FormCompiler, TheEngineReadsTheCompiledForm) {
    fv::CFvDrawDoc doc;
    fv::CTempFileList work;
    doc.SetTempFileList(&work);
    ASSERT_TRUE(doc.OnOpenDocument(Compile(kEveryKind), "EveryKind.FVF"));
    const fv::FvFedObject& form = *doc.GetRoot();
    EXPECT_EQ(form.FormInfo->Name, "全種類見本");
    EXPECT_EQ(form.FormInfo->UpdateTime, "2025/04/02 11:30:00") << "stamped with the source's time";
    ASSERT_EQ(form.Layers.size(), 2u);
    const auto& objects = form.Layers[1]->Objects;
    auto find = [&](const char* name) -> const fv::FvObject& {
        for (const auto& o : objects)
            if (o->Name == name) return *o;
        throw std::runtime_error(name);
    };
    // Data holds stored bytes, so the UTF-8 literal is compared in its code page 932 encoding.
    EXPECT_EQ(static_cast<const fv::FvQR&>(find("QR1")).Data.View(),
              platform::text::to_cp932("https://example.jp/伝票"));
    EXPECT_EQ(static_cast<const fv::FvQR&>(find("QR1")).ChildList, (fv::CStringList{"QR2"}));
    const auto& list = static_cast<const fv::FvList&>(find("明細"));
    // Cells are addressed by column and row counted from 1; the mistakes test below refuses Row 0
    // as out of range.
    ASSERT_NE(list.GetCell(1, 1), nullptr);
    EXPECT_EQ(list.GetCell(1, 1)->Format, "ZZZ,ZZ9");
    const auto& logo = static_cast<const fv::FvImage&>(find("ロゴ"));
    // The embedded picture is written to a work file whose path EmbedFile holds. Its bytes here
    // are the eight-byte PNG signature.
    EXPECT_EQ(testsupport::read_file(logo.EmbedFile), std::string("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(static_cast<const fv::FvBarcode&>(find("バーコード")).Data, "4912345678904");
    EXPECT_EQ(static_cast<const fv::FvOle&>(find("貼付1")).GetItem()->RecordData,
              std::string("\x01\0\0\0\x02\0\0\0", 8));
    // Identifiers are distinct: objects 0 … 16, then the four cells.
    std::set<std::int32_t> ids;
    for (const auto& layer : form.Layers)
        for (const auto& o : layer->Objects) {
            ids.insert(o->SeqNo);
            o->ForEachListCell([&](fv::FvObject& cell) { ids.insert(cell.SeqNo); });
        }
    // Seventeen objects plus four cells give 21 identifiers. Having 21 distinct values with a
    // largest of 20 means they are exactly 0 to 20, with no gap and no duplicate.
    EXPECT_EQ(ids.size(), 21u);
    EXPECT_EQ(*ids.rbegin(), 20);
}

// A value other than the default, still valid for the member.
std::string OtherValue(const Attribute& attribute) {
    const std::string& d = attribute.default_text;
    // These members take a pair of numbers, which the numeric rules below cannot step.
    if (attribute.name == "BarSize") return "3,4";
    if (attribute.name == "ItemExtent") return "1,2";
    if (attribute.name == "ReservedBlock") return "01" + d.substr(2);
    // Only the defaults 0 and 1 are swapped, never raised to 2, since a flag or small code may not
    // accept 2.
    if (d == "0" || d == "1") return d == "0" ? "1" : "0";  // flags and small codes flip
    // A 0x default is read as hex, stepped by one and printed with ColorText, so the text matches
    // what the dump writes.
    if (d.rfind("0x", 0) == 0) return ColorText(static_cast<std::uint32_t>(std::stoul(d, nullptr, 16) + 1));
    // Other numeric defaults step by one, for example 5 gives 6. A default stoll cannot parse
    // makes a text from 値 and the attribute name.
    try {
        return std::to_string(std::stoll(d, nullptr, 0) + 1);
    } catch (const std::exception&) {
        return "値" + attribute.name;  // a text
    }
}

TEST_F(FormCompiler, EveryAttributeOfEveryKindSurvivesTheFormFile) {
    // One object of each kind with every attribute away from its default.
    std::string source = "<FvFedObject><FvFormInfo UpdateTime=\"2025/01/01 00:00:00\"/><FvLayer>\n";
    for (const ElementKind& kind : ObjectKinds()) {
        source += "<" + kind.name;
        for (const Attribute& attribute : kind.attributes) {
            // The same two exclusions recur in the check loop below; otherwise it would look for
            // values that were never written.
            if (attribute.default_text == "auto" || attribute.name == "DocumentFlag")
                continue;  // numbering; embedding a file
            source += " " + attribute.name + "=\"" + OtherValue(attribute) + "\"";
        }
        source += "/>\n";
    }
    source += "</FvLayer></FvFedObject>\n";
    testsupport::write_file(Path("all.xml"), source);
    const std::string compiled = Compile(Path("all.xml"));
    const std::string dump = DumpFormFile(compiled);
    for (const ElementKind& kind : ObjectKinds())
        for (const Attribute& attribute : kind.attributes) {
            if (attribute.default_text == "auto" || attribute.name == "DocumentFlag") continue;
            const std::string expected = attribute.name + "=\"" + OtherValue(attribute) + "\"";
            // Only the first element of the kind is searched, and only its line, so each element
            // must fit on one line. The trailing space stops one kind name from matching a longer
            // name it begins.
            const std::size_t element = dump.find("<" + kind.name + " ");
            ASSERT_NE(element, std::string::npos) << kind.name;
            const std::string line = dump.substr(element, dump.find('\n', element) - element);
            // The leading space stops a match inside an attribute whose name ends with this one.
            EXPECT_NE(line.find(" " + expected), std::string::npos) << kind.name << " lost " << expected;
        }
    testsupport::write_file(Path("all_dump.xml"), dump);
    CompileFormFile(Path("all_dump.xml"), Path("again.FVF"), false);
    // The dump of the all-attributes form must compile back to the same bytes.
    EXPECT_EQ(testsupport::read_file(Path("again.FVF")), testsupport::read_file(compiled));
}

TEST_F(FormCompiler, TheBuildCompilesEveryFormSource) {
    const std::string built = std::string(BUILT_FORMS_DIR) + "/EveryKind.FVF";
    ASSERT_TRUE(std::filesystem::exists(built));
    // BUILT_FORMS_DIR holds the build's compiled forms, which must equal a fresh compile of the
    // same source.
    EXPECT_EQ(testsupport::read_file(built), testsupport::read_file(Compile(kEveryKind)));
}

TEST_F(FormCompiler, ProgramCompilesAndDumps) {
    const std::string program = FORMC_PROGRAM;
    EXPECT_EQ(testsupport::run({program, "compile", "--flat", kEveryKind, Path("cli.FVF")}).exit_code, 0);
    EXPECT_EQ(testsupport::run({program, "compile", kEveryKind, Path("cli2.FVF")}).exit_code, 0);
    const testsupport::ProcessResult dump = testsupport::run({program, "dump", Path("cli2.FVF")});
    EXPECT_EQ(dump.exit_code, 0);
    EXPECT_EQ(dump.out, testsupport::read_file(kEveryKind));
    // No arguments is a usage error and exits with 2; a failed compile or dump exits with 1.
    EXPECT_EQ(testsupport::run({program}).exit_code, 2);
    EXPECT_EQ(testsupport::run({program, "dump", kEveryKind}).exit_code, 1) << "a source is no form file";
    testsupport::write_file(Path("bad.xml"), "<FvFedObject><Nonsense/></FvFedObject>");
    EXPECT_EQ(testsupport::run({program, "compile", Path("bad.xml"), Path("bad.FVF")}).exit_code, 1);
    // A refused compile leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("bad.FVF")));
}

TEST_F(FormCompiler, SourcesWithMistakesAreRefusedWithTheirLine) {
    struct Case {
        const char* body;
        const char* expected;
    };
    // In the SeqNo case, the two boxes stand at places 0 and 1. The second box therefore takes the
    // automatic SeqNo 1, which clashes with the first box's explicit 1.
    const Case cases[] = {
        {"<FvLayer><FvBox Widht=\"1\"/></FvLayer>", ":2: <FvBox>: unknown attribute Widht"},
        {"<FvLayer><FvBox Width=\"12a\"/></FvLayer>", "attribute Width: \"12a\" is not an integer"},
        {"<FvLayer><FvBox LineStyle=\"40000\"/></FvLayer>", "attribute LineStyle: \"40000\" is out of range"},
        {"<FvLayer><FvCloud/></FvLayer>", ":2: <FvCloud>: unknown drawing object"},
        {"<FvLayer><FvBox SeqNo=\"1\"/><FvBox/></FvLayer>", "SeqNo 1 is also the identifier of the object on line 2"},
        {"<FvLayer><FvText Text=\"\xF0\x9F\x98\x80\"/></FvLayer>", "cannot be stored in code page 932"},
        {"<FvLayer><FvBox></FvLayer>", ":3: Premature end of data"},
        {"<FvLayer><FvList ListColumns=\"1\" ListRows=\"1\"><Cell Column=\"1\" Row=\"0\"/></FvList></FvLayer>",
         "out of range"},
        {"<FvLayer><FvQR><Data Encoding=\"hex\">ABC</Data></FvQR></FvLayer>", "odd number of hexadecimal digits"},
        {"<FvLayer><FvPolygon><Point X=\"1\"/></FvPolygon></FvLayer>", "a <Point> needs X and Y"},
        {"<Stream Name=\"Contents\">00</Stream>", "\"Contents\" holds the form itself"},
        {"<FvFormInfo/><FvFormInfo/>", "the form information is given twice"},
        {"<FvLayer>text</FvLayer>", "text where elements are expected"},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("<?xml version=\"1.0\"?>\n<FvFedObject>") + c.body + "</FvFedObject>\n";
        try {
            CompileForm(source, "bad.xml");
            ADD_FAILURE() << c.body << " compiled";
        } catch (const FormError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.body << "\n" << e.what();
            // Every message must start with the source name given to CompileForm.
            EXPECT_EQ(std::string(e.what()).rfind("bad.xml", 0), 0u) << e.what();
        }
    }
}

TEST_F(FormCompiler, LeftOutValuesTakeTheVocabularysDefaults) {
    CompiledForm compiled =
        CompileForm("<FvFedObject><FvLayer><FvQR/><FvPdf417/><FvBox/></FvLayer></FvFedObject>", "min.xml");
    const auto& objects = compiled.doc->GetRoot()->Layers[0]->Objects;
    const auto& qr = static_cast<const fv::FvQR&>(*objects[0]);
    EXPECT_EQ(qr.EccLevel, 2);
    EXPECT_EQ(qr.CellWidth, 5);
    // Worked numbers: the QR is first in the layer, so it takes SeqNo 0 and DrawSeq 1. The box is
    // third, so it takes SeqNo 2 and DrawSeq 3.
    EXPECT_EQ(qr.SeqNo, 0) << "numbered by place";
    EXPECT_EQ(qr.DrawSeq, 1);
    EXPECT_EQ(objects[2]->SeqNo, 2);
    EXPECT_EQ(objects[2]->DrawSeq, 3);
    EXPECT_EQ(compiled.doc->GetRoot()->FormInfo->Author, "") << "not the machine's registered owner";
    const std::string text = DumpForm(*compiled.doc);
    // Each element dumps with no attributes, showing that every stored value equals the
    // vocabulary's default.
    EXPECT_NE(text.find("    <FvQR/>\n    <FvPdf417/>\n    <FvBox/>\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace formc
