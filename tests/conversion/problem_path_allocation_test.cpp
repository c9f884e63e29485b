// Replacing bad input allocates nothing: the substitute a behavior inserts for each problem is
// held inside the converting stream. The global allocation functions of this test program
// count the allocations made while a flag of the calling thread is set.
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/foundation/allocator.h>
#include <varnel/streams/buffer_sources.h>

// GCC pairs the new-expressions it inlines with these deletes' calls of free and warns, though
// both ends are replaced together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace varnel {
namespace {

// Drains `source`, counting the allocations made meanwhile; the units (or bytes) read.
template <class Unit, class Source>
std::size_t DrainCounting(Source& source, long& allocations) {
    std::size_t read = 0;
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    tAllocations = 0;
    tCounting = true;
    while (source.GetBuffer(begin, end)) {
        read += static_cast<std::size_t>(end - begin);
        source.DoneWith(end);
    }
    tCounting = false;
    allocations = tAllocations;
    return read;
}

template <class Stream>
struct Deleter {
    void operator()(Stream* s) const { delete s; }
};

TEST(ProblemPath, ReplacingBadInputAllocatesNothing) {
    // Every byte a problem of its own: continuation bytes without a lead.
    std::vector<unsigned char> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(0x80 + i % 0x40);
    BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
    alignas(std::max_align_t) unsigned char arena[8192];
    LinearAllocator allocator(arena, sizeof arena);
    std::unique_ptr<EncodingReporter, Deleter<EncodingReporter>> decoder(
        ExternalEncoding::Unicode20UTF8().CreateDecodingSource(input, allocator));
    long allocations = -1;
    EXPECT_EQ(DrainCounting<ky_wchar>(*decoder, allocations), bytes.size());
    EXPECT_EQ(allocations, 0);

    // Characters ASCII has no code for, each replaced by its substitute byte.
    std::vector<ky_wchar> units(4096, 0x4E00);
    BufferChar16Source text(units.data(), units.data() + units.size());
    alignas(std::max_align_t) unsigned char encoderArena[8192];
    LinearAllocator encoderAllocator(encoderArena, sizeof encoderArena);
    std::unique_ptr<CharSource, Deleter<CharSource>> encoder(
        ExternalEncoding::ASCII().CreateEncodingSource(text, encoderAllocator));
    EXPECT_EQ(DrainCounting<unsigned char>(*encoder, allocations), units.size());
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace varnel
