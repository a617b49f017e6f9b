/*
 * Demangles a type's name through the C++ ABI and keeps the raw name when that fails.
 */
#include "foundation/ui/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Korvane {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && readable) ? readable : type.name();
    // The demangler allocates with malloc; out already holds a copy.
    std::free(readable);
    return out;
}

}  // namespace Korvane
