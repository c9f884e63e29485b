/*
 * Finds data files through an environment variable and words the reason for a skip when one cannot
 * be opened.
 */
#include "data_files.h"

#include <cstdlib>
#include <fstream>

namespace varnel {
namespace test {

std::string DataDirectory() {
    const char* dir = std::getenv("VARNEL_DATA_DIR");
    return dir != nullptr ? dir : "";
}

std::string DataFilePath(const char* name) {
    return DataDirectory() + "/" + name;
}

std::string DataFileMissing(const char* name) {
    const std::string dir = DataDirectory();
    // Tested first, because an empty directory would make the path "/name", at the file system
    // root.
    if (dir.empty()) return std::string(name) + " is needed and VARNEL_DATA_DIR is not set";
    if (std::ifstream(DataFilePath(name))) return "";
    return std::string(name) + " is needed and is not in VARNEL_DATA_DIR (" + dir + ")";
}

}  // namespace test
}  // namespace varnel
