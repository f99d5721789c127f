// The installation's forms as the build compiled them, read back with the
// engine's own reader: every object, its frame or line width included,
// lies inside the page margins, where the drawing control clips each page.
// An object beyond them prints cut, on paper and in the preview alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/model/core/coord_math.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

double Mm(std::int64_t units) { return static_cast<double>(units) * 25.4 / 1440000.0; }

std::string Box_Text(const fv::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f,%.2f-%.2f,%.2f mm", Mm(r.left), Mm(r.top), Mm(r.right), Mm(r.bottom));
    return text;
}

// The objects of the form file `path` that leave the printable area, one a
// line: "name box"; "" when all are inside. A file the reader refuses is
// reported as well.
std::string Objects_Beyond_Margins(const fs::path& path) {
    fv::CFvDrawDoc doc;
    fv::CTempFileList work;
    doc.SetTempFileList(&work);
    if (!doc.OnOpenDocument(path.string(), path.filename().string())) return "unreadable\n";
    const fv::FvFedObject& form = *doc.GetRoot();
    const fv::FvFormInfo* info = form.FormInfo.get();
    if (info == nullptr) return "no form information\n";
    // The stored paper is upright; a landscape form lies across it.
    const bool across = info->Orientation == 2;
    const std::int64_t width = across ? info->PaperLength : info->PaperWidth;
    const std::int64_t length = across ? info->PaperWidth : info->PaperLength;
    const fv::Rect inside{info->MarginLeft, info->MarginTop, static_cast<std::int32_t>(width - info->MarginRight),
                          static_cast<std::int32_t>(length - info->MarginBottom)};
    std::string faults;
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects) {
            const fv::Rect r = fv::NormalizedRect(object->GetRect(true));
            if (r.left < inside.left || r.top < inside.top || r.right > inside.right || r.bottom > inside.bottom)
                faults += object->Name + " " + Box_Text(r) + "\n";
        }
    return faults;
}

std::vector<fs::path> Installed_Forms() {
    std::vector<fs::path> forms;
    for (const auto& entry : fs::directory_iterator(INSTALLED_FORMS_DIR)) forms.push_back(entry.path());
    return forms;
}

TEST(Installed_Forms, EveryObjectLiesInsideThePageMargins) {
    fv::RegisterModelClasses();
    testsupport::ScopedRegistry registry;
    // Every source gives one installed form, so none escapes the check.
    std::set<std::string> sources;
    for (const auto& entry : fs::directory_iterator(FORM_SOURCES_DIR))
        if (entry.path().extension() == ".xml") sources.insert(entry.path().stem().string());
    std::set<std::string> installed;
    for (const fs::path& form : Installed_Forms()) {
        const std::string name = form.filename().string();
        installed.insert(form.extension() == ".FVF" ? form.stem().string() : name);
        const std::string faults = Objects_Beyond_Margins(form);
        EXPECT_TRUE(faults.empty()) << name << ", objects beyond the margins:\n" << faults;
    }
    EXPECT_EQ(installed, sources);
}

// The check itself: a form whose objects touch the margins passes, one
// whose frame's pen or line reaches past them does not.
TEST(Installed_Forms, TheCheckFindsAnObjectWhosePenCrossesAMargin) {
    fv::RegisterModelClasses();
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir{"margins"};
    auto compile = [&](const std::string& name, const std::string& objects) {
        const fs::path source = dir.path() / (name + ".xml");
        testsupport::write_file(
            source.string(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FvFedObject>\n"
            "  <FvFormInfo Name=\"m\" PaperSize=\"9\" PaperWidth=\"11905512\" PaperLength=\"16837795\" "
            "Orientation=\"1\" MarginLeft=\"283465\" MarginTop=\"283465\" MarginRight=\"283465\" "
            "MarginBottom=\"283465\"/>\n  <FvLayer Name=\"l\">\n" +
                objects + "\n  </FvLayer>\n</FvFedObject>\n");
        const fs::path out = dir.path() / (name + ".FVF");
        const auto result = testsupport::run({FORMC_PROGRAM, "compile", source.string(), out.string()});
        EXPECT_EQ(result.exit_code, 0) << name;
        return out;
    };
    // 5 mm margins of A4: 283465 units; a 0.3 mm pen is 17008 units.
    struct Case {
        const char* name;
        const char* object;
        bool inside;
    };
    const Case cases[] = {
        {"box_inside",
         "<FvBox Name=\"b\" StartX=\"300000\" StartY=\"300000\" Width=\"1000000\" Height=\"1000000\" "
         "LineWidth=\"17008\"/>",
         true},
        {"text_on_the_margins",
         "<FvData Name=\"t\" StartX=\"283465\" StartY=\"283465\" Width=\"11338582\" Height=\"300000\" "
         "Format=\"X\"/>",
         true},
        {"box_pen_over_top",
         "<FvBox Name=\"b\" StartX=\"300000\" StartY=\"283465\" Width=\"1000000\" "
         "Height=\"1000000\" LineWidth=\"17008\"/>",
         false},
        {"text_below_bottom",
         "<FvData Name=\"t\" StartX=\"300000\" StartY=\"16400000\" Width=\"1000000\" "
         "Height=\"300000\" Format=\"X\"/>",
         false},
        {"frame_past_right",
         "<FvData Name=\"t\" StartX=\"10000000\" StartY=\"300000\" Width=\"1622047\" "
         "Height=\"300000\" Format=\"X\" Frame=\"1\" LineWidth=\"17008\"/>",
         false},
        {"line_past_left",
         "<FvLine Name=\"l\" StartX=\"226772\" StartY=\"5000000\" EndX=\"11678740\" "
         "EndY=\"5000000\" LineWidth=\"11339\"/>",
         false},
        {"line_inside",
         "<FvLine Name=\"l\" StartX=\"300000\" StartY=\"5000000\" EndX=\"11600000\" "
         "EndY=\"5000000\" LineWidth=\"11339\"/>",
         true},
    };
    for (const Case& c : cases) {
        const std::string faults = Objects_Beyond_Margins(compile(c.name, c.object));
        EXPECT_EQ(faults.empty(), c.inside) << c.name << ": " << faults;
    }
}

}  // namespace
