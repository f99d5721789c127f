#pragma once
// PropertyCodeOf: the property code an element of the XML interchange
// document names for a drawing object of a class, as the page update
// commands use it. Each class looks its element names up in a chain of
// name tables (its own first, the common names last).

#include <cstdint>
#include <string_view>

namespace fv {

// 0 when the name is no property of the class (and for classes without
// names: OLE objects, groups). "BarSize" is never a page value: 0.
std::uint16_t PropertyCodeOf(std::uint32_t class_tag, std::string_view element_name);

}  // namespace fv
