#include "app/core/messages/ignore_failure.h"

#include <string>

#include "platform/log/log.h"

namespace orvane {

namespace {

thread_local QObject* current_field = nullptr;

// "orvane::B_Slip_Main::Zip_LostFocus" out of the compiler's full signature.
std::string_view routine_name(std::string_view signature) {
    const std::size_t open = signature.find('(');
    if (open != std::string_view::npos) signature = signature.substr(0, open);
    const std::size_t space = signature.rfind(' ');
    if (space != std::string_view::npos) signature = signature.substr(space + 1);
    if (signature.starts_with("orvane::")) signature.remove_prefix(8);
    return signature;
}

std::string_view file_stem(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.find('.');
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

}  // namespace

Field_Scope::Field_Scope(QObject* field) : previous_(current_field) { current_field = field; }
Field_Scope::~Field_Scope() { current_field = previous_; }
QObject* Field_Scope::current() { return current_field; }

void Log_Skipped_Step(const std::source_location& where, std::string_view error) {
    std::string line = "skipped ";
    line += routine_name(where.function_name());
    line += ":" + std::to_string(where.line());
    if (QObject* field = Field_Scope::current(); field && !field->objectName().isEmpty()) {
        line += " (" + field->objectName().toStdString() + ")";
    }
    line += ": ";
    line += error;
    platform::log::write(file_stem(where.file_name()), line);
}

}  // namespace orvane
