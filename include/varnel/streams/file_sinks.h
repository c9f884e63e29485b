// Sinks into a stdio stream that the caller opened. They neither open, close nor (except on
// Flush) flush the stream, and do not report write or flush failures.
#pragma once

#include <cstddef>
#include <cstdio>

#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

namespace varnel {

class FileCharSink final : public CharSink {
  public:
    // The parameters and results of std::fwrite and std::fflush.
    using WriteFunction = std::size_t (*)(const void* data, std::size_t size, std::size_t count,
                                          std::FILE* file);
    using FlushFunction = int (*)(std::FILE* file);

    // Writes through `write` and flushes through `flush`, normally std::fwrite and
    // std::fflush. A null file or function makes the matching operation do nothing.
    FileCharSink(std::FILE* file, WriteFunction write, FlushFunction flush);
    // Writes with std::fwrite and flushes with std::fflush.
    explicit FileCharSink(std::FILE* file);
    FileCharSink(const FileCharSink&) = default;
    FileCharSink& operator=(const FileCharSink&) = default;

    void Flush() override;

  protected:
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

  private:
    std::FILE* file_;
    WriteFunction write_;
    FlushFunction flush_;
};

// Writes each unit as two bytes in this machine's byte order (low byte first on x86-64 and
// other little-endian machines), with no byte-order mark and no conversion. Use an encoding
// sink for a fixed byte order.
class FileChar16Sink final : public Char16Sink {
  public:
    // A null file makes the sink drop everything.
    explicit FileChar16Sink(std::FILE* file);
    FileChar16Sink(const FileChar16Sink&) = default;
    FileChar16Sink& operator=(const FileChar16Sink&) = default;

    void Flush() override;

  protected:
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;

  private:
    std::FILE* file_;
};

}  // namespace varnel
