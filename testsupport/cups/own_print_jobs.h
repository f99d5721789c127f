#pragma once
// The print jobs this process hands to the CUPS server, known by the ids the
// server gave them. A test takes the job it printed by that id: tests that
// print at the same time, in one run or in two runs on one machine, print
// documents of the same title ("納品書"), so a title names no one job.
//
// Every job starts in libcups's cupsCreateDestJob (the engine's print jobs)
// or cupsPrintFile (a grid's print); this library's functions of those names
// take libcups's place for the whole process and note the id each answers.
// A program that links the library exports them (the library's link
// options), so that the control libraries it loads later reach them too.

#include <cstddef>
#include <vector>

namespace testsupport {

// The jobs this process makes from the moment the object is made.
class OwnPrintJobs {
public:
    OwnPrintJobs();
    // Their ids, in the order they were made.
    std::vector<int> ids() const;
    // The one job made since; 0 when there was none, or more than one.
    int only() const;
    // The latest job made since; 0 when there was none.
    int last() const;

private:
    std::size_t first_;
};

}  // namespace testsupport
