// Published data files that some tests compare the library's tables against.
#pragma once

#include <string>

namespace varnel {
namespace test {

// The data directory: VARNEL_DATA_DIR from the environment (ctest passes the CMake setting of
// the same name), or empty when it is not set.
std::string DataDirectory();

// The path of `name` in the data directory.
std::string DataFilePath(const char* name);

// Empty when `name` can be read from the data directory; otherwise why a test that needs it
// cannot run here, for GTEST_SKIP().
std::string DataFileMissing(const char* name);

}  // namespace test
}  // namespace varnel
