// Reading a converting source to its end, the way a caller does.
#pragma once

#include <vector>

namespace varnel {
namespace testing {

template <class Unit, class Source>
std::vector<Unit> ReadAll(Source& source) {
    std::vector<Unit> result;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        result.insert(result.end(), begin, end);
        source.DoneWith(end);
    }
    return result;
}

// The same, going on after every `Exception` a read throws (a behavior that refuses a
// problem); `caught` counts them. Gives up after `reads` reads, so a source that throws for
// ever fails the test instead of hanging it.
template <class Unit, class Exception, class Source>
std::vector<Unit> ReadThrough(Source& source, int& caught, int reads = 10000) {
    std::vector<Unit> result;
    for (int read = 0; read < reads; ++read) {
        try {
            const Unit* begin = nullptr;
            const Unit* end = nullptr;
            if (!source.GetBuffer(begin, end)) break;
            result.insert(result.end(), begin, end);
            source.DoneWith(end);
        } catch (const Exception&) {
            ++caught;
        }
    }
    return result;
}

}  // namespace testing
}  // namespace varnel
