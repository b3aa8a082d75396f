/*
 * Sends one of six Seiko models its parameter block through the universal port. Each model's
 * layout comes from kSeikoModels. ModelBlock maps m_nModel through that table's block index to one
 * of six stored arrays, and DoPortCommunication writes the settings into that array in place
 * before sending it whole. DescribeFields lists each field with the record version that added it,
 * and AfterLoad resets the fields a stored record is too old to carry.
 */
#include <kvxspooldata/devices/okiseiko/StrObSeikoHP.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/host/HostInterfaces.h>

#include "devices/okiseiko/DeviceBlockFields.h"
#include "devices/okiseiko/SeikoModels.h"

IMPLEMENT_SERIAL(CStrObSeikoHP, CStrObString, 1)

using kvx::okiseiko::kSeikoModels;

// Each model sends its whole block.
static_assert(kSeikoModels[0].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block0)>);
static_assert(kSeikoModels[1].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block1)>);
static_assert(kSeikoModels[2].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block2)>);
static_assert(kSeikoModels[3].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block3)>);
static_assert(kSeikoModels[4].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block4)>);
static_assert(kSeikoModels[5].size == std::tuple_size_v<decltype(CStrObSeikoHP::m_Block5)>);

void CStrObSeikoHP::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_bBidirectional", m_bBidirectional, 0);
  visitor.Field("m_nFrontHeaterTemp", m_nFrontHeaterTemp, 0);
  visitor.Field("m_bFrontHeater", m_bFrontHeater, 0);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp, 0);
  visitor.Field("m_bPrintHeater", m_bPrintHeater, 0);
  visitor.Field("m_nRearHeaterTemp", m_nRearHeaterTemp, 0);
  visitor.Field("m_bRearHeater", m_bRearHeater, 0);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection, 0);
  visitor.Field("m_bShowHeaters", m_bShowHeaters, 0);
  visitor.Block("m_Block0", m_Block0.data(), m_Block0.size(), 0);
  visitor.Block("m_Block1", m_Block1.data(), m_Block1.size(), 0);
  visitor.Field("m_nModel", m_nModel, 0);
  visitor.Field("m_bMoveFullWidth", m_bMoveFullWidth, 0);
  visitor.Field("m_bShowFullWidth", m_bShowFullWidth, 0);
  visitor.Field("m_bSendFeedAdjust", m_bSendFeedAdjust, 1);
  visitor.Block("m_Block2", m_Block2.data(), m_Block2.size(), 2);
  visitor.Field("m_nFrontHeaterMin", m_nFrontHeaterMin, 3);
  visitor.Field("m_nFrontHeaterMax", m_nFrontHeaterMax, 3);
  visitor.Field("m_nPrintHeaterMin", m_nPrintHeaterMin, 3);
  visitor.Field("m_nPrintHeaterMax", m_nPrintHeaterMax, 3);
  visitor.Field("m_nRearHeaterMin", m_nRearHeaterMin, 3);
  visitor.Field("m_nRearHeaterMax", m_nRearHeaterMax, 3);
  visitor.Block("m_Block3", m_Block3.data(), m_Block3.size(), 4);
  visitor.Block("m_Block4", m_Block4.data(), m_Block4.size(), 5);
  visitor.Block("m_Block5", m_Block5.data(), m_Block5.size(), 6);
}

// The thresholds match the since versions in DescribeFields: a record stored at version 2 keeps
// its m_bSendFeedAdjust and m_Block2 from the stream, while the heater limits and m_Block3 to
// m_Block5 come from a fresh object.
void CStrObSeikoHP::AfterLoad(int storedVersion) {
  // Older records are defined to have the defaults in every field added
  // later, not whatever the object held before.
  const CStrObSeikoHP defaults;
  if (storedVersion < 1) m_bSendFeedAdjust = defaults.m_bSendFeedAdjust;
  if (storedVersion < 2) m_Block2 = defaults.m_Block2;
  if (storedVersion < 3) {
    m_nFrontHeaterMin = defaults.m_nFrontHeaterMin;
    m_nFrontHeaterMax = defaults.m_nFrontHeaterMax;
    m_nPrintHeaterMin = defaults.m_nPrintHeaterMin;
    m_nPrintHeaterMax = defaults.m_nPrintHeaterMax;
    m_nRearHeaterMin = defaults.m_nRearHeaterMin;
    m_nRearHeaterMax = defaults.m_nRearHeaterMax;
  }
  if (storedVersion < 4) m_Block3 = defaults.m_Block3;
  if (storedVersion < 5) m_Block4 = defaults.m_Block4;
  if (storedVersion < 6) m_Block5 = defaults.m_Block5;
}

void CStrObSeikoHP::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObSeikoHP::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObSeikoHP::Load", __LINE__); }

void CStrObSeikoHP::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObSeikoHP::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObSeikoHP::GenRawData() { RawData().Empty(); }

// Returns an empty span for a model outside 0 to kModelCount - 1 or for a block index the switch
// does not know; the caller treats empty as nothing to send.
std::span<std::uint8_t> CStrObSeikoHP::ModelBlock(int model) {
  if (model < 0 || model >= kModelCount) return {};
  switch (kSeikoModels[static_cast<std::size_t>(model)].block) {
    case 0: return m_Block0;
    case 1: return m_Block1;
    case 2: return m_Block2;
    case 3: return m_Block3;
    case 4: return m_Block4;
    case 5: return m_Block5;
    default: return {};
  }
}

int CStrObSeikoHP::DoPortCommunication(IPort* port, CAbortable* /*abort*/) {
  using namespace kvx::okiseiko;
  const std::span<std::uint8_t> block = ModelBlock(m_nModel);
  // The empty check must come before the table lookup below, because it is what keeps m_nModel
  // inside kSeikoModels; the abort argument is not consulted.
  if (port == nullptr || block.empty()) return 0;
  const SeikoModel& model = kSeikoModels[static_cast<std::size_t>(m_nModel)];

  const std::array<int, 3> heaterOn = {m_bFrontHeater, m_bPrintHeater, m_bRearHeater};
  const std::array<int, 3> heaterTemp = {m_nFrontHeaterTemp, m_nPrintHeaterTemp, m_nRearHeaterTemp};
  // Example for model 3 with feed adjust and the front and rear heaters on: bits 0, 3 and 1 give
  // 11, and a nonzero counter adds 16 for 27.
  std::uint32_t flags = m_bSendFeedAdjust ? 1u << kFeedAdjustBit : 0u;
  for (std::size_t i = 0; i < heaterOn.size(); ++i) {
    if (heaterOn[i]) flags |= 1u << model.heaterBits[i];
  }
  if (model.counter) {
    const std::uint32_t counter = GetInt32(block, kCounterOffset);
    if (counter != 0) flags |= 1u << kCounterNonzeroBit;
    if (block[kCounterByteOffset] & 1u) flags |= 1u << kCounterByteBit;
    // The decrement stays in the stored block, so the next send and a later save see it; a counter
    // of 0 wraps to 0xFFFFFFFF.
    PutInt32(block, kCounterOffset, counter - 1u);
  }

  // Model 1 uses the direction bytes 207 and 143; every other model uses 1 and 0.
  PutByte(block, model.directionOffset, m_bBidirectional ? model.bidirectional : model.unidirectional);
  PutInt16(block, model.flagsOffset, flags);
  PutInt32(block, model.feedOffset, static_cast<std::uint32_t>(m_nFeedCorrection));
  // Model 1 has no such field, and this step leaves its block untouched.
  if (model.notFullWidthOffset >= 0) PutInt16(block, model.notFullWidthOffset, m_bMoveFullWidth ? 0 : 1);
  for (std::size_t i = 0; i < heaterOn.size(); ++i) {
    // A heater that is off is sent as 0 rather than its stored temperature, which the object
    // keeps.
    PutInt32(block, model.heaterOffsets[i], heaterOn[i] ? BlockTemperature(heaterTemp[i]) : 0u);
  }
  return port->SendDeviceBlock(block.data(), model.size, model.deviceKind, 0, nullptr);
}
