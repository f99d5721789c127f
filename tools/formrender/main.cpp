// orvane-render [--dpi N] [--scale PERCENT] [--png PAGE.png] [--pdf FORM.pdf] FORM.FVF
//
// Renders the page of a form file (every layer that shows at print) to a
// PNG image at the resolution given (300 dpi unless told) and to a PDF
// file with the form's paper size.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "tools/formrender/form_output.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orvane-render [--dpi N] [--scale PERCENT] [--png PAGE.png] [--pdf FORM.pdf] FORM.FVF\n");
    return 2;
}

// A whole number within [low, high], or -1.
int Number(const std::string& text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) return -1;
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    formrender::OutputOptions options;
    std::string png, pdf, form_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--dpi" && has_value) {
            options.dpi = Number(args[++i], 1, 2400);
            if (options.dpi < 0) return Usage();
        } else if (a == "--scale" && has_value) {
            options.scale_percent = Number(args[++i], 1, 1000);
            if (options.scale_percent < 0) return Usage();
        } else if (a == "--png" && has_value) {
            png = args[++i];
        } else if (a == "--pdf" && has_value) {
            pdf = args[++i];
        } else if (form_path.empty() && !a.starts_with("--")) {
            form_path = a;
        } else {
            return Usage();
        }
    }
    if (form_path.empty() || (png.empty() && pdf.empty())) return Usage();
    // A form's pictures lie beside it.
    options.picture_directories = std::filesystem::path(form_path).parent_path().string();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        fv::RegisterModelClasses();
        // The 2-D codes are drawn with the encoders the engine carries, as
        // the viewer draws them.
        fv::CFvBarPdfModule::MarkLoaded();
        fv::CFvBarQRModule::MarkLoaded();
        fv::CTempFileList temp_files;
        fv::CFvDrawDoc document;
        document.SetTempFileList(&temp_files);
        if (!document.OnOpenDocument(form_path, form_path) || document.GetRoot() == nullptr) {
            std::fprintf(stderr, "orvane-render: %s is not a readable form file\n", form_path.c_str());
            return 1;
        }
        fv::FvFedObject& form = *document.GetRoot();
        for (const auto& [path, render] :
             {std::pair{png, &formrender::RenderToPng}, std::pair{pdf, &formrender::RenderToPdf}}) {
            if (path.empty()) continue;
            const std::string failure = render(form, path, options);
            if (!failure.empty()) {
                std::fprintf(stderr, "orvane-render: %s\n", failure.c_str());
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-render: %s\n", e.what());
    }
    return 1;
}
