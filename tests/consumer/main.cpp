#include <varnel/varnel.h>

#include <cstdio>
#include <cstring>

int main() {
    if (varnel::Varnel::VersionNumber() != 0x02010003u) return 1;
    std::printf("%s\n", varnel::Varnel::VersionString());
    return 0;
}
