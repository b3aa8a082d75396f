/*
 * Stores MS JPK job settings for a richer message and sends them as one write after the handshake.
 * The message holds "XS" (job id, length, time stamp), "XR" (resolution), "XP", "XG" (pass value
 * or pass groups) and "XJ" (job name). After those come "XU" and "XI" records in the order the
 * letters of m_strRecordLetters give. Before the handshake, DoPortCommunication checks the pass
 * mode and the bound from MessageSizeLimit, so a refused message writes nothing. That bound also
 * sizes the buffer's reservation. Every field belongs to version 0, so there is no AfterLoad
 * adjustment.
 */
#include <kvxspooldata/devices/msjpk/StrObMSV2.h>

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/msjpk/MsJpkDialogue.h"

#include <algorithm>
#include <array>
#include <limits>

IMPLEMENT_SERIAL(CStrObMSV2, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObMSV2";
const wchar_t kDoPortCommunication[] = L"CStrObMSV2::DoPortCommunication";

// The pass groups of "XG" per pass mode: three of 1 to 4, one left out.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kPassGroups = {{
    {1, 2, 3},  // mode 0 leaves out 4
    {2, 3, 4},  // mode 1 leaves out 1
    {1, 3, 4},  // mode 2 leaves out 2
    {1, 2, 4},  // mode 3 leaves out 3
}};

// Guards the index into kPassGroups, so only modes 0 to 3 can select groups.
bool HasPassGroups(int passMode) { return passMode >= 0 && passMode < static_cast<int>(kPassGroups.size()); }

// The longest UUID text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx").
constexpr std::uint64_t kUuidTextLength = 36;

// The length byte is the low 8 bits of the text's length, followed by the text's bytes with no
// terminator.
void AppendText(std::vector<std::uint8_t>& out, const char* tag, const CStringA& text) {
  kvx::msjpk::AppendTag(out, tag, static_cast<std::uint8_t>(text.GetLength()));
  out.insert(out.end(), text.view().begin(), text.view().end());
}

}  // namespace

void CStrObMSV2::DescribeFields(kvx::RecordVisitor& visitor) {
  // Versions 0 to 2 hold the same fields.
  visitor.Field("m_nJobId", m_nJobId, 0);
  visitor.Field("m_nLength", m_nLength, 0);
  visitor.Field("m_bCopies", m_bCopies, 0);
  visitor.Field("m_nPassMode", m_nPassMode, 0);
  visitor.Field("m_nResX", m_nResX, 0);
  visitor.Field("m_nResY", m_nResY, 0);
  visitor.Field("m_nXp1", m_nXp1, 0);
  visitor.Field("m_nXp4", m_nXp4, 0);
  visitor.Field("m_nXp2", m_nXp2, 0);
  visitor.Field("m_strRecordLetters", m_strRecordLetters, 0);
  visitor.Field("m_nGapA", m_nGapA, 0);
  visitor.Field("m_nGapB", m_nGapB, 0);
  visitor.Field("m_strJobName", m_strJobName, 0);
  visitor.Field("m_bPassGroups", m_bPassGroups, 0);
  visitor.Field("m_nPassValue", m_nPassValue, 0);
  visitor.Field("m_nExtraWord1", m_nExtraWord1, 0);
  visitor.Field("m_nExtraWord2", m_nExtraWord2, 0);
  visitor.Field("m_vecExtraData", m_vecExtraData, 0);
}

void CStrObMSV2::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMSV2::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObMSV2::Load", __LINE__); }

void CStrObMSV2::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObMSV2::GenRawData() { RawData().Empty(); }

// Returns an empty text when the UUID source cannot supply one. The "XU" record then carries
// length 0.
CStringA CStrObMSV2::CreateUUID() {
  kvx::Uuid uuid{};
  if (!kvx::UuidSource().TryNextSequential(uuid)) return CStringA();
  return CStringA(kvx::UuidToString(uuid));
}

std::uint64_t CStrObMSV2::MessageSizeLimit() const {
  // XS 15, XR 7, XP 7, XG at most 7, XJ 3 and the name.
  std::uint64_t size = 15 + 7 + 7 + 7 + 3 + std::min<std::uint64_t>(m_strJobName.GetLength(), kMaxJobNameLength);
  // Mirrors the letter loop in DoPortCommunication: a repeated letter counts each time, and any
  // other letter adds nothing. For example, "UI" with 100 extra bytes adds 39 + 107.
  for (char letter : m_strRecordLetters.view()) {
    if (letter == 'U') size += 3 + kUuidTextLength;
    if (letter == 'I' && !m_vecExtraData.empty()) size += 7 + m_vecExtraData.size();
  }
  return size;
}

int CStrObMSV2::DoPortCommunication(IPort* port, CAbortable* abort) {
  using namespace kvx::msjpk;
  if (port == nullptr || kvx::Aborted(abort)) return 0;
  // Checked before the handshake, so a bad mode leaves the port untouched.
  if (m_bPassGroups && !HasPassGroups(m_nPassMode)) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s: pass mode %d has no pass groups (0 to 3); nothing is sent", kDoPortCommunication, m_nPassMode);
    return 0;
  }
  // The letters and the extra block come from the spool file: a message that
  // one write cannot carry is refused before it is built.
  const std::uint64_t size = MessageSizeLimit();
  if (size > std::numeric_limits<std::uint32_t>::max()) {
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s: a message of up to %llu bytes is too long for one write; nothing is sent", kDoPortCommunication,
           static_cast<unsigned long long>(size));
    return 0;
  }
  // The handshake comes only after both checks pass.
  if (!Handshake(*port, kDoPortCommunication)) return 0;

  std::vector<std::uint8_t> message;
  // The bound is never below the message built below, so the buffer is not reallocated while it
  // grows.
  message.reserve(static_cast<std::size_t>(size));
  AppendTag(message, "XS", 12);
  AppendLittleEndian32(message, static_cast<std::uint32_t>(m_nJobId));
  AppendLittleEndian32(message, JobLength(*port, m_bCopies, m_nLength, m_nGapA, m_nGapB));
  AppendLittleEndian32(message, TimeStamp());

  AppendTag(message, "XR", 4);
  AppendLittleEndian16(message, static_cast<std::uint32_t>(m_nResX));
  AppendLittleEndian16(message, static_cast<std::uint32_t>(m_nResY));

  AppendTag(message, "XP", 4);
  // Sent in the order Xp1, Xp2, 0, Xp4. The third byte is always 0.
  for (int value : {m_nXp1, m_nXp2, 0, m_nXp4}) message.push_back(static_cast<std::uint8_t>(value));

  if (!m_bPassGroups) {
    // Without pass groups, "XG" carries a single byte, the pass value.
    AppendTag(message, "XG", 1);
    message.push_back(static_cast<std::uint8_t>(m_nPassValue));
  } else {
    AppendTag(message, "XG", 4);
    // The group count, always 3. For example, mode 2 sends "XG" 04 03 01 03 04.
    message.push_back(3);
    const auto& groups = kPassGroups[static_cast<std::size_t>(m_nPassMode)];
    message.insert(message.end(), groups.begin(), groups.end());
  }

  // Works on a copy, so cutting the name leaves the stored m_strJobName intact.
  CStringA jobName = m_strJobName;
  if (jobName.GetLength() > kMaxJobNameLength) {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: job name of %d bytes is cut to %d",
           kDoPortCommunication, jobName.GetLength(), kMaxJobNameLength);
    jobName = jobName.Left(kMaxJobNameLength);
  }
  AppendText(message, "XJ", jobName);

  // Letters other than 'U' and 'I' send nothing. An 'I' sends nothing when there is no extra data.
  for (char letter : m_strRecordLetters.view()) {
    if (letter == 'U') {
      // Each 'U' asks for its own UUID, so two 'U's send two records.
      AppendText(message, "XU", CreateUUID());
    } else if (letter == 'I' && !m_vecExtraData.empty()) {
      AppendTag(message, "XI", 4);
      AppendLittleEndian16(message, static_cast<std::uint32_t>(m_nExtraWord1));
      AppendLittleEndian16(message, static_cast<std::uint32_t>(m_nExtraWord2));
      message.insert(message.end(), m_vecExtraData.begin(), m_vecExtraData.end());
    }
  }
  // The whole message goes in one write, and the result is that write's success alone.
  return WriteRecord(*port, message, kDoPortCommunication) ? 1 : 0;
}
