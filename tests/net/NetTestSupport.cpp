/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "tests/net/NetTestSupport.h"

#include <stdlib.h>

#include <system_error>

namespace NetTest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-net-XXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, m_path stays empty and the destructor
    // removes nothing.
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

}  // namespace NetTest
