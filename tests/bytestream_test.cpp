// The stream encoding: the bytes of every operator, string reading limits,
// and the in-memory streams.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/ByteStream.h>

#include <string>

namespace {

// Each int is cast to char, so values above 127 keep their low eight bits as one byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

template <class T>
std::string Encode(const T& value) {
  // Serializes one value with the stream's operator<< and returns exactly the bytes it wrote.
  CWriteStringStream out;
  out << value;
  return out.Data().str();
}

// Numbers are written low byte first; the double is expected as its eight bytes in that same
// order.
TEST(ByteStreamEncoding, NumbersAreLittleEndian) {
  EXPECT_EQ(Encode(-2), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Encode(0x01020304u), Bytes({4, 3, 2, 1}));
  EXPECT_EQ(Encode(1.0), Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(Encode(static_cast<unsigned char>(0xAB)), Bytes({0xAB}));
}

// Every string starts with a four-byte byte count. Wide strings are counted in UTF-8 bytes, not
// characters, so one character above the BMP gives a length of 4.
TEST(ByteStreamEncoding, StringsCarryTheirLength) {
  struct Case {
    const char* what;
    std::string encoded;
    std::string expected;
  };
  const Case cases[] = {
      {"empty narrow", Encode(CStringA()), Bytes({0, 0, 0, 0})},
      {"embedded zero kept", Encode(CStringA("AB\0C", 4)), Bytes({4, 0, 0, 0, 'A', 'B', 0, 'C'})},
      {"wide as UTF-8", Encode(CStringW(L"\u00e4")), Bytes({2, 0, 0, 0, 0xC3, 0xA4})},
      {"above the BMP", Encode(CStringW(L"\U0001F600")), Bytes({4, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80})},
      {"const char*", Encode("CStrObWait"), Bytes({10, 0, 0, 0}) + "CStrObWait"},
      {"const wchar_t*", Encode(L"ab"), Bytes({2, 0, 0, 0, 'a', 'b'})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.encoded, c.expected) << c.what;
}

// Reading back in the order of writing must consume every byte, so BytesLeft ends at zero.
TEST(ByteStreamDecoding, RoundTripsEveryType) {
  CWriteStringStream out;
  out << static_cast<unsigned char>(7) << -5 << 40000u << 2.5 << CStringA("narrow") << CStringW(L"w\u00e4\U0001F600");
  CReadMemoryStream in(out.Data());
  unsigned char b = 0;
  int i = 0;
  unsigned int u = 0;
  double d = 0;
  CStringA a;
  CStringW w;
  in >> b >> i >> u >> d >> a >> w;
  EXPECT_EQ(b, 7);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 40000u);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(a, "narrow");
  EXPECT_EQ(w, L"w\u00e4\U0001F600");
  EXPECT_EQ(in.BytesLeft(), 0u);
}

// The stored length is 4, so all four bytes are consumed and the following int reads as 9,
// although the text stops at the zero byte.
TEST(ByteStreamDecoding, ZeroByteEndsTheTextButAllBytesAreConsumed) {
  const std::string bytes = Bytes({4, 0, 0, 0, 'A', 'B', 0, 'C', 9, 0, 0, 0});
  CReadMemoryStream in(bytes.data(), bytes.size());
  CStringA text;
  int next = 0;
  in >> text >> next;
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(text.GetLength(), 2);
  EXPECT_EQ(next, 9);
}

// A byte that is not valid UTF-8 becomes U+FFFD, and the bytes after it still decode.
TEST(ByteStreamDecoding, MalformedUtf8BecomesReplacementCharacter) {
  const std::string bytes = Bytes({3, 0, 0, 0, 'a', 0xFF, 'b'});
  CReadMemoryStream in(bytes.data(), bytes.size());
  CStringW text;
  in >> text;
  EXPECT_EQ(text, L"a\uFFFDb");
}

TEST(ByteStreamDecoding, ShortReadLeavesNumbersAndEndsStringsAfterDeliveredBytes) {
  // Two bytes of a four-byte int: the other two keep what they held.
  const std::string bytes = Bytes({0x11, 0x22});
  CReadMemoryStream in(bytes.data(), bytes.size());
  int value = 0x7F7F7F7F;
  in >> value;
  // The two delivered bytes fill the low half of the int, low byte first, and the high half keeps
  // 0x7F7F.
  EXPECT_EQ(static_cast<unsigned int>(value), 0x7F7F2211u);
}

// The stored length far exceeds the one byte that follows, so the read throws and the target
// string is left unchanged.
TEST(ByteStreamDecoding, StringLengthBeyondTheDataFailsWithoutReserving) {
  // A damaged length of almost 4 GiB must not be reserved.
  const std::string bytes = Bytes({0xF0, 0xFF, 0xFF, 0xFF, 'x'});
  CReadMemoryStream in(bytes.data(), bytes.size());
  CStringA text("kept");
  EXPECT_THROW(in >> text, CStringException);
  EXPECT_EQ(text, "kept");
}

// This stream keeps no read position: two reads of three bytes both get the first three.
TEST(ReadStringStream, EveryReadStartsAtTheFirstByte) {
  CReadStringStream stream(CStringA("ABCDEF"));
  char first[3];
  char second[3];
  EXPECT_EQ(stream.ReadBytes(first, 3), 3u);
  EXPECT_EQ(stream.ReadBytes(second, 3), 3u);
  EXPECT_EQ(std::string(first, 3), "ABC");
  EXPECT_EQ(std::string(second, 3), "ABC");
  EXPECT_EQ(stream.GetSize(), 6u);
}

// SetExternal supplies the data when the stream's own text is empty. The read stops at the 10
// external bytes although 16 were asked for, and a stream with neither kind of data reads nothing.
TEST(ReadStringStream, ExternalDataWhenTheTextIsEmpty) {
  const char external[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  CReadStringStream stream;
  stream.SetExternal(external, sizeof external);
  EXPECT_EQ(stream.GetSize(), 10u);
  char buffer[16] = {};
  EXPECT_EQ(stream.ReadBytes(buffer, sizeof buffer), 10u);
  EXPECT_EQ(buffer[9], 10);
  CReadStringStream empty;
  EXPECT_EQ(empty.GetSize(), 0u);
  EXPECT_EQ(empty.ReadBytes(buffer, sizeof buffer), 0u);
}

}  // namespace
