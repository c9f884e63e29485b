/*
 * Writes bytes or 16-bit units to a stdio stream. The byte sink goes through two function
 * pointers, by default fwrite and fflush, so a caller can supply others; the 16-bit sink calls
 * stdio directly. With a null file both discard what they are given.
 */
#include <varnel/streams/file_sinks.h>

namespace varnel {
namespace {

std::size_t WriteWithStdio(const void* data, std::size_t size, std::size_t count, std::FILE* file) {
    return std::fwrite(data, size, count, file);
}

int FlushWithStdio(std::FILE* file) {
    return std::fflush(file);
}

// A null or reversed range writes nothing; an empty one is passed on like any other.
bool IsRange(const void* begin, const void* end) {
    return begin != nullptr && end >= begin;
}

}  // namespace

FileCharSink::FileCharSink(std::FILE* file, WriteFunction write, FlushFunction flush)
    : file_(file), write_(write), flush_(flush) {}

FileCharSink::FileCharSink(std::FILE* file)
    : FileCharSink(file, &WriteWithStdio, &FlushWithStdio) {}

void FileCharSink::Flush() {
    // The flush function may be null on its own; writing then still works.
    if (file_ != nullptr && flush_ != nullptr) flush_(file_);
}

void FileCharSink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    if (file_ == nullptr || write_ == nullptr || !IsRange(begin, end)) return;
    // An element size of 1 makes the count a number of bytes.
    write_(begin, 1, static_cast<std::size_t>(end - begin), file_);
}

FileChar16Sink::FileChar16Sink(std::FILE* file) : file_(file) {}

void FileChar16Sink::Flush() {
    if (file_ != nullptr) std::fflush(file_);
}

void FileChar16Sink::PutBuffer(const ky_wchar* begin, const ky_wchar* end) {
    if (file_ == nullptr || !IsRange(begin, end)) return;
    // Units go out in the machine's own byte order, with no byte order mark added here.
    std::fwrite(begin, sizeof(ky_wchar), static_cast<std::size_t>(end - begin), file_);
}

}  // namespace varnel
