/*
 * Holds two services installed from outside: a modal version check and a factory for the
 * report-drawing control. Each lives in a function-local static, so calls made before installation
 * show nothing or return an empty reference, and anything either service throws is caught here.
 */
#include "app/core/program_services.h"
#include "app/core/print_records.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace orvane {
namespace {

std::function<void()>& update_check() {
    static std::function<void()> service;
    return service;
}

Report_Draw_Factory& report_draw_factory() {
    static Report_Draw_Factory factory;
    return factory;
}

}  // namespace

void Set_Update_Check(std::function<void()> show_modal) { update_check() = std::move(show_modal); }

void Update_Check_Show() {
    if (!update_check()) return;
    try {
        update_check()();
    } catch (...) {
        // The version check only informs; the start-up goes on whatever happened.
    }
}

void Set_Report_Draw_Factory(Report_Draw_Factory factory) { report_draw_factory() = std::move(factory); }

// A factory that throws is logged to stderr and gives the same empty reference as no factory, so
// callers must test the result.
Object_Ref Report_Draw_Create(QWidget& host) {
    if (!report_draw_factory()) return {};
    try {
        return report_draw_factory()(host);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FvDraw: the report-drawing control could not be made: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "FvDraw: the report-drawing control could not be made\n");
    }
    return {};
}

}  // namespace orvane
