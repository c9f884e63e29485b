// Built against the installed package: the version answers, and the conversion shown in the
// README runs through the installed library.
#include <varnel/varnel.h>

#include <cstdio>
#include <cstring>

int main() {
    using namespace varnel;
    if (Varnel::VersionNumber() != 0x02010003u) return 1;
    std::printf("%s\n", Varnel::VersionString());

    const ExternalEncoding* from = ExternalEncoding::Lookup("cp1251");
    const ExternalEncoding* to = ExternalEncoding::Lookup("UTF-8");
    if (from == nullptr || to == nullptr) return 2;
    BufferCharSource input("\xCF\xF0\xE8\xE2\xE5\xF2");
    ExternalEncodingConverter converter(input, *from, *to);
    StringCharSink output;
    output.Put(converter);
    const char* expected = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    if (std::strcmp(output.c_str(), expected) != 0) return 3;
    std::printf("%s\n", output.c_str());
    return 0;
}
