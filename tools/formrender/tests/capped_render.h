#pragma once
// What the tests of hostile files share: the files a script of the project
// writes into a folder, beside a form compiled at build time that names
// them; orvane-render drawing that form with its address space capped at
// 1 GB; the page read back and its pixels of one colour counted in a box.

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace formrender_test {

// The files the Python script (a path from the source root) writes into
// `dir`, and the built form `form_name` copied beside them; the form's path.
inline std::string FormBesideFiles(const testsupport::TempDir& dir, const std::string& script,
                                   const std::string& form_name) {
    const testsupport::ProcessResult made =
        testsupport::run({"/usr/bin/python3", std::string(ORVANE_SOURCE_DIR) + "/" + script, dir.path().string()});
    EXPECT_EQ(made.exit_code, 0) << made.out;
    const std::string form = (dir.path() / form_name).string();
    std::filesystem::copy_file(std::string(BUILT_FORMS_DIR) + "/" + form_name, form);
    return form;
}

// orvane-render run with the arguments and its address space capped at
// 1 GB; its standard error (the log) comes with its output.
inline testsupport::ProcessResult RenderCapped(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"/bin/sh", "-c", "ulimit -v 1048576 && exec \"$@\" 2>&1", "sh", RENDER_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testsupport::run(command);
}

inline QImage LoadPng(const std::string& path) {
    static int argc = 1;
    static char name[] = "formrender_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    return QImage(QString::fromStdString(path));
}

inline int CountIn(const QImage& image, const QRect& box, QRgb colour) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

}  // namespace formrender_test
