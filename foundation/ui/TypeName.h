#pragma once
// A readable type name for log lines ("Korvane::SignalScreenClose").

#include <string>
#include <typeinfo>

namespace Korvane {

std::string ReadableTypeName(const std::type_info& type);

}  // namespace Korvane
