// orvane-formc compile [--flat] SOURCE.xml OUTPUT.FVF
// orvane-formc dump FORM.FVF
//
// Compiles the text form of a report form into a form file (a compound
// file with its "Contents" stream, or with --flat the bare archive), or
// prints a form file as that text.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/formc/form_compiler.h"
#include "tools/formc/form_vocabulary.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orvane-formc compile [--flat] SOURCE.xml OUTPUT.FVF\n"
                 "       orvane-formc dump FORM.FVF\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3 && args[0] == "compile") {
            const bool flat = args[1] == "--flat";
            if (args.size() != (flat ? 4u : 3u)) return Usage();
            formc::CompileFormFile(args[flat ? 2 : 1], args[flat ? 3 : 2], flat);
            return 0;
        }
        if (args.size() == 2 && args[0] == "dump") {
            std::vector<std::string> warnings;
            const std::string text = formc::DumpFormFile(args[1], &warnings);
            for (const std::string& warning : warnings)
                std::fprintf(stderr, "orvane-formc: warning: %s\n", warning.c_str());
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        return Usage();
    } catch (const formc::FormError& e) {
        std::fprintf(stderr, "orvane-formc: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-formc: %s\n", e.what());
    }
    return 1;
}
