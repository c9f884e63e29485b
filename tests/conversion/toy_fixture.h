// A registry sandbox holding the toy codec, and small helpers to run bytes and units through
// the converting streams.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/buffer_sources.h>
#include <varnel/streams/char16_sink.h>
#include <varnel/streams/char_sink.h>

#include "encoding/registry_sandbox.h"
#include "reading.h"
#include "toy_codec.h"

namespace varnel {
namespace testing {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

// Each char becomes an unsigned char, so "\x80" gives the byte 0x80. A literal passed here stops
// at its first NUL, because it goes through std::string.
inline Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

template <class Base, class Unit>
class VectorSink final : public Base {
  public:
    void Flush() override { ++flushes; }
    std::vector<Unit> units;
    int flushes = 0;

  protected:
    void PutBuffer(const Unit* begin, const Unit* end) override {
        units.insert(units.end(), begin, end);
    }
};
using ByteSink = VectorSink<CharSink, unsigned char>;
using UnitSink = VectorSink<Char16Sink, ky_wchar>;

class ToyFixture : public ::testing::Test {
  protected:
    const InternalEncoding& Unicode() { return InternalEncoding::Unicode(); }

    // The input is declared before the converter that reads from it, so it is destroyed after it.
    // Encode keeps the same order.
    Units Decode(const Bytes& bytes) {
        BufferCharSource input(bytes.data(), bytes.data() + bytes.size());
        InternalEncodingConverter converter(input, toy, Unicode());
        return ReadAll<ky_wchar>(converter);
    }
    Bytes Encode(const Units& units) {
        BufferChar16Source input(units.data(), units.data() + units.size());
        ExternalEncodingConverter converter(input, Unicode(), toy);
        return ReadAll<unsigned char>(converter);
    }
    // No Finish or Flush is called. The inner scope destroys the converter before the units are
    // read, so what its destructor still delivers is part of the result. EncodeIntoSink relies on
    // the same order.
    Units DecodeIntoSink(const Bytes& bytes) {
        UnitSink output;
        {
            ExternalEncodingConverterSink converter(toy, Unicode(), output);
            converter.Put(bytes.data(), bytes.data() + bytes.size());
        }
        return output.units;
    }
    Bytes EncodeIntoSink(const Units& units) {
        ByteSink output;
        {
            InternalEncodingConverterSink converter(Unicode(), toy, output);
            converter.Put(units.data(), units.data() + units.size());
        }
        return output.units;
    }

    // Declared ahead of the codecs, so it is set up before they are constructed and torn down
    // after they are destroyed.
    detail::RegistrySandbox sandbox;
    ToyCodec toy{TextEncodingID(3)};
    // A second codec of the same type, kept apart from the first by its own ID, 5 against 3.
    ToyCodec toy2{TextEncodingID(5)};
};

}  // namespace testing
}  // namespace varnel
