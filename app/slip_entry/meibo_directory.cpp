/*
 * Holds one installed show function in a function-local static. Showing the directory calls it
 * only while one is set, so calls made before registration do nothing.
 */
#include "app/slip_entry/meibo_directory.h"

namespace orvane {

namespace {

std::function<void()>& installed() {
    static std::function<void()> show;
    return show;
}

}  // namespace

void Set_Meibo_Directory_Show(std::function<void()> show) { installed() = std::move(show); }

void Meibo_Directory_Show() {
    if (installed()) installed()();
}

}  // namespace orvane
