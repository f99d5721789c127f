/*
 * Turns an archive failure cause into the exception's message; what() gives the cause's text,
 * followed by ": " and the file name when a name is given.
 */
#include "platform/archive/archive_exception.h"

namespace platform::archive {
namespace {

std::string describe(ArchiveException::Cause cause) {
    switch (cause) {
    case ArchiveException::Cause::end_of_file: return "unexpected end of the archive";
    case ArchiveException::Cause::bad_index: return "invalid object index in the archive";
    case ArchiveException::Cause::bad_class: return "unexpected class in the archive";
    case ArchiveException::Cause::bad_schema: return "unsupported schema in the archive";
    case ArchiveException::Cause::generic: break;
    }
    // The generic cause, and any value outside the named ones, falls through to this text.
    return "malformed archive";
}

}  // namespace

ArchiveException::ArchiveException(Cause cause, const std::string& file)
    : std::runtime_error(file.empty() ? describe(cause) : describe(cause) + ": " + file), cause_(cause) {}

}  // namespace platform::archive
