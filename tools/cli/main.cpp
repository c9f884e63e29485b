// The varnel command-line tool.
#include <varnel/varnel.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", varnel::Varnel::VersionString());
        return 0;
    }
    std::printf("varnel %s\n", varnel::Varnel::VersionString());
    return 0;
}
