/*
 * Holds three installable services, each in a function-local static. The Set_ functions replace a
 * service, and the callers run one only when it is installed. Every exception a service throws is
 * caught and logged, and the caller carries on. Report_Draw_Create returns the same empty
 * Object_Ref when no factory is installed and when the factory throws, so its callers see one
 * outcome for both.
 */
#include "app/core/program/program_services.h"
#include "app/core/records/print_records.h"
#include "platform/log/log.h"

#include <exception>
#include <utility>

namespace orvane {
namespace {

// Function-local statics exist from their first use, so a Set_ call made during another file's
// static initialization still finds its service in place.
std::function<void()>& update_check() {
    static std::function<void()> service;
    return service;
}

std::function<void()>& interrupted_work_recovery() {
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
    // Both std::exception and any other thrown value are caught. Only a std::exception can add its
    // message to the log line.
    try {
        update_check()();
    } catch (const std::exception& e) {
        // The version check only informs; the start-up goes on whatever happened.
        platform::log::write("program_services", std::string("the version check failed: ") + e.what());
    } catch (...) {
        platform::log::write("program_services", "the version check failed");
    }
}

void Set_Interrupted_Work_Recovery(std::function<void()> recover) { interrupted_work_recovery() = std::move(recover); }

void Interrupted_Work_Recover() {
    if (!interrupted_work_recovery()) return;
    try {
        // Handled the same way as the version check: the failure ends only the recovery, never the
        // start-up that called it.
        interrupted_work_recovery()();
    } catch (const std::exception& e) {
        platform::log::write("program_services", std::string("the recovery of interrupted work failed: ") + e.what());
    } catch (...) {
        platform::log::write("program_services", "the recovery of interrupted work failed");
    }
}

void Set_Report_Draw_Factory(Report_Draw_Factory factory) { report_draw_factory() = std::move(factory); }

Object_Ref Report_Draw_Create(QWidget& host) {
    if (!report_draw_factory()) return {};
    try {
        return report_draw_factory()(host);
    } catch (const std::exception& e) {
        platform::log::write("program_services",
                             std::string("the report-drawing control could not be made: ") + e.what());
    } catch (...) {
        platform::log::write("program_services", "the report-drawing control could not be made");
    }
    // Reached only after one of the two catch blocks has logged a failed factory.
    return {};
}

}  // namespace orvane
