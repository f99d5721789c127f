/*
 * Joins the header's three version constants into dotted decimal text.
 */
#include "app/core/program/program_version.h"

namespace orvane {

std::string App_Version_Text() {
    return std::to_string(App_Major) + "." + std::to_string(App_Minor) + "." + std::to_string(App_Revision);
}

}  // namespace orvane
