// The OKI and Seiko printers: records with their defaults, and the
// parameter block each sends to the universal port, by model.
#include <kvxspooldata/devices/okiseiko/StrObOKI.h>
#include <kvxspooldata/devices/okiseiko/StrObSeikoHP.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "support/FakeAbort.h"
#include "support/FakePort.h"
#include "support/HostFakes.h"
#include "support/RecordBytes.h"

namespace {

using kvx::test::FakeAbort;
using kvx::test::FakePort;
using kvx::test::Int32;
using kvx::test::LoadFromBytes;
using kvx::test::SaveToBytes;
using kvx::test::ScopedLogCapture;
using kvx::test::Text;
using Block = std::vector<std::uint8_t>;

// Little-endian fields of an expected block.
void Put(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t value, std::size_t width) {
  // Writes the low width bytes of value at offset, least significant first. Higher bytes are
  // dropped, so width 1 with 0x1234 stores 0x34.
  for (std::size_t i = 0; i < width; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get(const std::string& block, std::size_t offset, std::size_t width) {
  std::uint32_t value = 0;
  // Each char goes through uint8_t first. Otherwise a signed char such as 0xA0 would sign-extend
  // and set the upper bits of value.
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(block[offset + i])) << (8 * i);
  return value;
}

const FakePort::Call* LastBlock(const FakePort& port) {
  // Walks the recorded calls from the newest and returns the last SendDeviceBlock, or nullptr when
  // the port saw none.
  for (auto it = port.calls.rbegin(); it != port.calls.rend(); ++it) {
    if (it->name == "SendDeviceBlock") return &*it;
  }
  return nullptr;
}

// A recognisable pattern, so that bytes the object must not touch show.
template <std::size_t N>
void FillPattern(std::array<std::uint8_t, N>& block) {
  // The bytes run 0xA0 to 0xAF and repeat every 16, so offset 29 holds 0xAD. A zero written by the
  // code under test can never be mistaken for an untouched byte.
  for (std::size_t i = 0; i < N; ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
}

template <std::size_t N>
Block AsBlock(const std::array<std::uint8_t, N>& block) {
  return Block(block.begin(), block.end());
}

std::string AsBytes(const Block& block) { return std::string(block.begin(), block.end()); }

// --- OKI -------------------------------------------------------------------

TEST(OkiRecord, DefaultsAndRecordOrder) {
  // The object is made through the runtime class registry by name, which checks that the class is
  // registered. Its saved defaults are version 1 and eight ints, the third 10000 and the next
  // three 15, followed by a zeroed 252-byte block.
  CStrOb* made = static_cast<CStrOb*>(CRuntimeClass::FromName("CStrObOKI")->CreateObject());
  std::unique_ptr<CStrOb> owned(made);
  const std::string defaults = Int32(0) + Int32(0) + Int32(10000) + Int32(15) + Int32(15) + Int32(15) + Int32(0) +
                               Int32(0) + std::string(252, '\0');
  EXPECT_EQ(SaveToBytes(*made), Text("CStrObOKI") + Int32(1) + defaults);

  CStrObOKI oki;
  // A version 0 record with the same layout loads: the sixth int is the after heater temperature,
  // and the block's last byte is read too.
  LoadFromBytes(oki, Text("CStrObOKI") + Int32(0) + Int32(1) + Int32(1) + Int32(9800) + Int32(20) + Int32(30) +
                         Int32(40) + Int32(1) + Int32(1) + std::string(252, '\x07'));
  EXPECT_EQ(oki.m_nAfterHeaterTemp, 40);
  EXPECT_EQ(oki.m_Block[251], 7);

  ScopedLogCapture log;
  // Version 2 is newer than the class knows, so Load throws a CStringW and logs a message naming
  // CStrObOKI::Load.
  EXPECT_THROW(LoadFromBytes(oki, Text("CStrObOKI") + Int32(2)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObOKI::Load#"));
}

CStrObOKI OkiObject() {
  // A pattern block plus non-default settings. Each test copies this object and changes what it is
  // about.
  CStrObOKI oki;
  FillPattern(oki.m_Block);
  oki.m_bBidirectional = 1;
  oki.m_nFeedCorrection = 10050;
  oki.m_nPreHeaterTemp = 40;
  oki.m_nPrintHeaterTemp = 35;
  oki.m_nAfterHeaterTemp = 50;
  return oki;
}

// Only the setting fields change in the block sent. Byte 29 holds the direction, the two bytes at
// 36 the not-full-width flag, and 44 the feed correction. The three temperatures, times nine, go
// at 48, 52 and 56 for the after, print and pre heater, so 50 gives 450 and 35 gives 315.
TEST(Oki, SettingsGoIntoTheBlockWholeAndTheBlockToThePort) {
  CStrObOKI oki = OkiObject();
  Block expected = AsBlock(oki.m_Block);
  Put(expected, 29, 1, 1);
  Put(expected, 36, 1, 2);  // the head does not move over the full width
  Put(expected, 44, 10050, 4);
  Put(expected, 48, 450, 4);
  Put(expected, 52, 315, 4);
  Put(expected, 56, 360, 4);  // 40 degrees
  FakePort port;
  // The call returns 1 when a block was sent.
  EXPECT_EQ(oki.DoPortCommunication(&port, nullptr), 1);
  const FakePort::Call* sent = LastBlock(port);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->bytes, AsBytes(expected));
  EXPECT_EQ(sent->argument, 0);  // device kind

  // Switching both flags gives zeros at 29 and 36. The heater value is taken modulo 2^32, which
  // the unsigned expectation mirrors.
  oki.m_bBidirectional = 0;
  oki.m_bMoveFullWidth = 1;
  oki.m_nPreHeaterTemp = INT_MAX;  // x 9 wraps in 32 bits
  oki.DoPortCommunication(&port, nullptr);
  EXPECT_EQ(Get(LastBlock(port)->bytes, 29, 1), 0u);
  EXPECT_EQ(Get(LastBlock(port)->bytes, 36, 2), 0u);
  EXPECT_EQ(Get(LastBlock(port)->bytes, 56, 4), static_cast<std::uint32_t>(INT_MAX) * 9u);
}

// The four bytes at offset 12 are multiplied by the port's copy count only when m_bCopies is set
// and the count is above one. 3 copies of 500 give 1500, while counts of 1, 0 and -2, or m_bCopies
// 0, leave 500.
TEST(Oki, CopiesMultiplyTheLengthInTheBlockSent) {
  struct Case {
    int copies;
    int applyCopies;
    std::uint32_t sent;
  };
  for (const Case& c : {Case{3, 1, 1500}, Case{3, 0, 500}, Case{1, 1, 500}, Case{0, 1, 500}, Case{-2, 1, 500},
                        Case{2, 1, 1000}}) {
    CStrObOKI oki = OkiObject();
    oki.m_bCopies = c.applyCopies;
    Put(oki.m_Block, 12, 500, 4);
    FakePort port;
    port.numCopies = c.copies;
    for (int call = 0; call < 2; ++call) {  // a second output does not multiply again
      oki.DoPortCommunication(&port, nullptr);
      EXPECT_EQ(Get(LastBlock(port)->bytes, 12, 4), c.sent) << c.copies << " " << c.applyCopies;
    }
    // The multiplied length exists only in the block sent and the stored block still holds 500,
    // which is why repeated output does not compound.
    EXPECT_EQ(Get(AsBytes(AsBlock(oki.m_Block)), 12, 4), 500u);
  }
}

// Skip, an abort that reports 1 and a null port each make the call return 0, with no port call and
// the stored block unchanged.
TEST(Oki, SkipNoPortOrAnAbortSendNothing) {
  FakePort port;
  CStrObOKI skipped = OkiObject();
  skipped.m_bSkip = 1;
  EXPECT_EQ(skipped.DoPortCommunication(&port, nullptr), 0);
  CStrObOKI oki = OkiObject();
  const Block before = AsBlock(oki.m_Block);
  FakeAbort aborted(1);
  EXPECT_EQ(oki.DoPortCommunication(&port, &aborted), 0);
  EXPECT_EQ(oki.DoPortCommunication(nullptr, nullptr), 0);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(AsBlock(oki.m_Block), before);
}

// CopyData copies every field that goes into the record, the skip and copies flags included, and
// leaves the target's own journal text in place.
TEST(Oki, CopyDataTakesEveryPersistedFieldButNotTheJournal) {
  CStrObOKI source = OkiObject();
  source.m_bSkip = 1;
  source.m_bCopies = 1;
  source.m_strJournal = L"PrintData changed:\r\n";
  CStrObOKI target;
  target.m_strJournal = L"mine";
  target.CopyData(source);
  EXPECT_EQ(SaveToBytes(target), SaveToBytes(source));
  EXPECT_EQ(target.m_strJournal, L"mine");
}

// --- Seiko -----------------------------------------------------------------

TEST(SeikoRecord, FieldsAddedLaterTakeTheirDefaultsFromOlderRecords) {
  // Fields preset to non-default values show whether loading an old record resets them. The
  // version 0 record holds nine ints, the 60- and 56-byte blocks, the model and two more ints.
  CStrObSeikoHP seiko;
  seiko.m_nModel = 3;
  seiko.m_bSendFeedAdjust = 0;
  seiko.m_nFrontHeaterMax = 70;
  seiko.m_Block5[0] = 9;
  const std::string version0 = Text("CStrObSeikoHP") + Int32(0) + Int32(1) + Int32(30) + Int32(1) + Int32(31) +
                               Int32(1) + Int32(32) + Int32(0) + Int32(9900) + Int32(1) + std::string(60, '\x01') +
                               std::string(56, '\x02') + Int32(2) + Int32(1) + Int32(1);
  LoadFromBytes(seiko, version0);
  // The model, 2, is the first int after the two blocks, and the rear heater temperature is the
  // sixth int.
  EXPECT_EQ(seiko.m_nModel, 2);
  EXPECT_EQ(seiko.m_nRearHeaterTemp, 32);
  EXPECT_EQ(seiko.m_Block1[55], 2);
  // Fields absent from version 0 take their defaults rather than what the object held: feed adjust
  // 1, front heater maximum 59 and a zeroed fifth block.
  EXPECT_EQ(seiko.m_bSendFeedAdjust, 1);
  EXPECT_EQ(seiko.m_nFrontHeaterMax, 59);
  EXPECT_EQ(seiko.m_Block5[0], 0);

  // Saved whole with every later field, and read back the same.
  const std::string record = SaveToBytes(seiko);
  // Saving writes the current version with all six blocks, whose sizes 60, 56, 64, 64, 88 and 188
  // match the model table below, plus the later ints.
  EXPECT_EQ(record.size(), Text("CStrObSeikoHP").size() + 4 + 9 * 4 + 60 + 56 + 3 * 4 + 4 + 64 + 6 * 4 + 64 + 88 + 188);
  CStrObSeikoHP loaded;
  LoadFromBytes(loaded, record);
  EXPECT_EQ(SaveToBytes(loaded), record);

  ScopedLogCapture log;
  // A version 8 record is rejected with a thrown CStringW and a log entry naming
  // CStrObSeikoHP::Load.
  EXPECT_THROW(LoadFromBytes(loaded, Text("CStrObSeikoHP") + Int32(8)), CStringW);
  EXPECT_TRUE(log.Contains(L"CStrObSeikoHP::Load#"));
}

// The model table as the printers define it.
struct ModelLayout {
  int model;
  std::size_t size;
  int kind;
  std::size_t direction;
  std::size_t flags;
  std::size_t feed;
  int notFullWidth;  // -1: none
  std::array<std::size_t, 3> heaters;  // front, print, rear
  // The bit number each heater sets in the flags when on, in front, print, rear order.
  std::array<int, 3> heaterBits;
};

// Models differ in block size, offsets and heater order. Model 3 keeps front, print and rear at
// 56, 52 and 48 with bits 3, 2 and 1, while model 4 has them at 48, 52 and 56 with bits 1, 2 and
// 3.
const ModelLayout kLayouts[] = {
    {0, 60, 0, 29, 36, 40, 34, {44, 48, 52}, {1, 2, 3}},  {1, 56, 0, 26, 36, 40, -1, {44, 48, 52}, {1, 2, 3}},
    {2, 64, 1, 29, 40, 44, 38, {56, 52, 48}, {1, 2, 3}},  {3, 64, 2, 29, 42, 44, 40, {56, 52, 48}, {3, 2, 1}},
    {4, 88, 3, 29, 42, 44, 40, {48, 52, 56}, {1, 2, 3}},  {5, 188, 4, 29, 38, 40, 36, {52, 48, 44}, {3, 2, 1}},
};

CStrObSeikoHP SeikoObject(int model) {
  CStrObSeikoHP seiko;
  // Every model's block gets the pattern first, so a write into the wrong model's block would show
  // in the other-model check.
  for (int m = 0; m < CStrObSeikoHP::kModelCount; ++m) {
    std::span<std::uint8_t> block = seiko.ModelBlock(m);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
  }
  seiko.m_nModel = model;
  seiko.m_bBidirectional = 1;
  seiko.m_bFrontHeater = 1;
  seiko.m_nFrontHeaterTemp = 30;
  seiko.m_bPrintHeater = 1;
  seiko.m_nPrintHeaterTemp = 40;
  seiko.m_bRearHeater = 0;
  seiko.m_nRearHeaterTemp = 50;
  seiko.m_nFeedCorrection = 10050;
  seiko.m_bSendFeedAdjust = 1;
  return seiko;
}

// Only the selected model's block changes. Its direction byte becomes 1, or 207 for model 1. The
// flags get bit 0 plus the bits of the front and print heaters. The temperatures are times nine,
// 30 to 270 and 40 to 360, and the rear heater sends 0 because it is off.
TEST(Seiko, EachModelFillsItsOwnBlockAtItsOwnOffsets) {
  for (const ModelLayout& layout : kLayouts) {
    CStrObSeikoHP seiko = SeikoObject(layout.model);
    const bool counter = layout.model == 3 || layout.model == 4;
    if (counter) Put(seiko.ModelBlock(layout.model), 36, 0, 4);  // a spent counter sets neither bit
    Block expected(seiko.ModelBlock(layout.model).begin(), seiko.ModelBlock(layout.model).end());
    ASSERT_EQ(expected.size(), layout.size);
    Put(expected, layout.direction, layout.model == 1 ? 207 : 1, 1);
    // For model 3 this is 1 | 1 << 3 | 1 << 2, which is 13.
    Put(expected, layout.flags, 1u | 1u << layout.heaterBits[0] | 1u << layout.heaterBits[1], 2);
    Put(expected, layout.feed, 10050, 4);
    if (layout.notFullWidth >= 0) Put(expected, static_cast<std::size_t>(layout.notFullWidth), 1, 2);
    Put(expected, layout.heaters[0], 270, 4);
    Put(expected, layout.heaters[1], 360, 4);
    Put(expected, layout.heaters[2], 0, 4);  // off
    // Models 3 and 4 decrement the four bytes at 36, so a counter of 0 goes out as 0xFFFFFFFF.
    if (counter) Put(expected, 36, 0xFFFFFFFFu, 4);

    FakePort port;
    FakeAbort aborted(1);  // not consulted
    EXPECT_EQ(seiko.DoPortCommunication(&port, &aborted), 1) << layout.model;
    const FakePort::Call* sent = LastBlock(port);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->bytes, AsBytes(expected)) << "model " << layout.model;
    // The port argument is the model's kind: 0 for models 0 and 1, and 1 to 4 for models 2 to 5.
    EXPECT_EQ(sent->argument, layout.kind) << "model " << layout.model;
    // The other models' blocks are not touched.
    for (int other = 0; other < CStrObSeikoHP::kModelCount; ++other) {
      if (other == layout.model) continue;
      EXPECT_EQ(seiko.ModelBlock(other)[29], 0xA0 + 29 % 16) << layout.model << " " << other;
    }
  }
}

// With m_bMoveFullWidth set, model 1's byte 26 is 207 when bidirectional and 143 otherwise, while
// models 0 and 5 use byte 29 with 1 and 0. The not-full-width field of models 0 and 5, at 34 and
// 36, is 0.
TEST(Seiko, DirectionAndFullWidthFields) {
  for (const auto& [model, bi, uni] : {std::tuple{1, 207u, 143u}, std::tuple{0, 1u, 0u}, std::tuple{5, 1u, 0u}}) {
    for (int bidirectional : {0, 1}) {
      CStrObSeikoHP seiko = SeikoObject(model);
      seiko.m_bBidirectional = bidirectional;
      seiko.m_bMoveFullWidth = 1;
      FakePort port;
      seiko.DoPortCommunication(&port, nullptr);
      const std::string& sent = LastBlock(port)->bytes;
      EXPECT_EQ(Get(sent, model == 1 ? 26 : 29, 1), bidirectional ? bi : uni) << model;
      if (model == 0) {
        EXPECT_EQ(Get(sent, 34, 2), 0u);
      }
      if (model == 5) {
        EXPECT_EQ(Get(sent, 36, 2), 0u);
      }
    }
  }
}

// Feed adjust and both heaters are off, so only counter-driven bits remain in the flags. Starting
// from 2, the three sends carry 1, 0 and 0xFFFFFFFF with flags 0x10, 0x10 and 0. Each send writes
// the decrement back into the stored block, which the next call then starts from.
TEST(Seiko, TheCounterOfModelsThreeAndFour) {
  for (int model : {3, 4}) {
    CStrObSeikoHP seiko = SeikoObject(model);
    seiko.m_bSendFeedAdjust = 0;
    seiko.m_bFrontHeater = seiko.m_bPrintHeater = 0;
    Put(seiko.ModelBlock(model), 36, 2, 4);
    const std::size_t flags = 42;
    std::vector<std::uint32_t> flagsSent;
    std::vector<std::uint32_t> countersSent;
    FakePort port;
    for (int call = 0; call < 3; ++call) {
      seiko.DoPortCommunication(&port, nullptr);
      flagsSent.push_back(Get(LastBlock(port)->bytes, flags, 2));
      countersSent.push_back(Get(LastBlock(port)->bytes, 36, 4));
    }
    EXPECT_EQ(flagsSent, (std::vector<std::uint32_t>{0x10, 0x10, 0})) << model;
    EXPECT_EQ(countersSent, (std::vector<std::uint32_t>{1, 0, 0xFFFFFFFFu})) << model;

    // Bit 5 is bit 0 of the byte at offset 38 (inside the counter) as it
    // was before the decrement.
    Put(seiko.ModelBlock(model), 36, 0x00010000, 4);
    seiko.DoPortCommunication(&port, nullptr);
    EXPECT_EQ(Get(LastBlock(port)->bytes, flags, 2), 0x30u) << model;
    seiko.DoPortCommunication(&port, nullptr);  // now 0x0000FFFF: byte 38 is 0
    EXPECT_EQ(Get(LastBlock(port)->bytes, flags, 2), 0x10u) << model;

    Put(seiko.ModelBlock(model), 36, 0x80000000u, 4);
    seiko.DoPortCommunication(&port, nullptr);
    EXPECT_EQ(Get(LastBlock(port)->bytes, 36, 4), 0x7FFFFFFFu) << model;  // wraps at INT_MIN
  }
}

// Model 3 with no port, and the unknown models 6 and -1 with a port, return 0. They make no port
// call and leave the saved record unchanged, so model 3's counter is not decremented either.
TEST(Seiko, NoPortOrAnUnknownModelSendsAndChangesNothing) {
  for (int model : {3, 6, -1}) {
    CStrObSeikoHP seiko = SeikoObject(model);
    const std::string before = SaveToBytes(seiko);
    FakePort port;
    EXPECT_EQ(seiko.DoPortCommunication(model == 3 ? nullptr : &port, nullptr), 0) << model;
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(SaveToBytes(seiko), before) << model;
  }
}

}  // namespace
