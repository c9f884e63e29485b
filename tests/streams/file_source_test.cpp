/*
 * Checks a source that reads a C stream through a read function passed in by the caller. Each
 * refill makes one read of up to 1024 bytes and offers what arrived as one range; a read that
 * brings nothing is the end for now, but the next pull asks the file again. The tests fill a
 * temporary file, move the stream back to the start and then pull ranges, since writing and
 * reading share one file position.
 */
#include <varnel/streams/file_source.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace varnel {
namespace {

struct TempFile {
    // Owned by this struct and null if no file could be made, which most tests check before going
    // on.
    std::FILE* file = std::tmpfile();
    ~TempFile() {
        if (file != nullptr) std::fclose(file);
    }
    // Leaves the position behind the new bytes, so the caller has to move it back before reading.
    // A flush or a seek is also required by C between writing and reading on one stream.
    void Append(const std::vector<unsigned char>& bytes) {
        std::fseek(file, 0, SEEK_END);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
    }
};

// Values wrap at 256: with seed 1, index 36 gives 253 and index 37 gives 4. The sequence repeats
// only after 256 bytes, so small shifts in the data are noticed.
std::vector<unsigned char> Pattern(std::size_t count, unsigned seed) {
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed);
    return bytes;
}

// Takes whole ranges until the end, recording their sizes.
std::vector<unsigned char> Drain(CharSource& source, std::vector<std::size_t>* sizes) {
    std::vector<unsigned char> out;
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    while (source.GetBuffer(begin, end)) {
        if (sizes != nullptr) sizes->push_back(static_cast<std::size_t>(end - begin));
        out.insert(out.end(), begin, end);
        // Without this the source would offer the same range again and the loop would not end.
        source.DoneWith(end);
    }
    return out;
}

TEST(FileCharSource, ReadsInPiecesOf1024AndSeesAppendedBytes) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    const auto first = Pattern(2500, 1);
    temp.Append(first);
    std::rewind(temp.file);

    FileCharSource source(temp.file, &std::fread);
    std::vector<std::size_t> sizes;
    EXPECT_EQ(Drain(source, &sizes), first);
    // 2500 bytes make two full pieces and a rest of 452.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 452}));

    // The end is not remembered: the file is asked again.
    const long readPoint = std::ftell(temp.file);
    const auto more = Pattern(10, 3);
    temp.Append(more);
    // Append left the position at the new end, where a read would find nothing.
    std::fseek(temp.file, readPoint, SEEK_SET);
    sizes.clear();
    EXPECT_EQ(Drain(source, &sizes), more);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10}));
}

// A read function that returns at most three bytes a call, as a pipe might.
std::size_t ShortRead(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    // Limits the element count, which equals bytes only for elements of size 1.
    return std::fread(buffer, size, count < 3 ? count : 3, file);
}

TEST(FileCharSource, DeliversShortReadsAsTheyCome) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    const auto bytes = Pattern(8, 5);
    temp.Append(bytes);
    std::rewind(temp.file);

    FileCharSource source(temp.file, &ShortRead);
    std::vector<std::size_t> sizes;
    EXPECT_EQ(Drain(source, &sizes), bytes);
    // Eight bytes come as 3, 3 and 2: a short read is passed on at once, neither topped up to 1024
    // nor taken as the end.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 2}));
}

TEST(FileCharSource, PartlyConsumedRangeIsNotReadAgain) {
    TempFile temp;
    ASSERT_NE(temp.file, nullptr);
    temp.Append({'x', 'y', 'z'});
    std::rewind(temp.file);

    FileCharSource source(temp.file);
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    ASSERT_TRUE(source.GetBuffer(begin, end));
    source.DoneWith(begin + 1);
    // The first read already took all three bytes from the file, so 'y' and 'z' can only come from
    // what the source kept.
    ASSERT_TRUE(source.GetBuffer(begin, end));
    EXPECT_EQ(std::vector<unsigned char>(begin, end), (std::vector<unsigned char>{'y', 'z'}));
}

TEST(FileCharSource, WithoutFileOrFunctionReadsNothing) {
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    // A missing file and a missing read function each mean no data, and neither may be used.
    FileCharSource noFile(nullptr, &std::fread);
    EXPECT_FALSE(noFile.GetBuffer(begin, end));
    TempFile temp;
    temp.Append({'a'});
    std::rewind(temp.file);
    FileCharSource noRead(temp.file, nullptr);
    EXPECT_FALSE(noRead.GetBuffer(begin, end));
}

}  // namespace
}  // namespace varnel
