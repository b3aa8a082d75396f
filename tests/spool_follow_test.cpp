// A writer process and a reader process on one spool file: the reader follows
// the growing job with the not-yet-available flag and must see every section
// and every object exactly once, byte for byte, and the job complete at the
// end; and a reader started in each state that a writer can leave between
// two of its steps (this library's writer and one that is not) treats it as
// "not yet written" and reads every section. Pacing between the processes
// uses short real sleeps and file-system events (this is the one place
// where two processes really run side by side).
#include <gtest/gtest.h>

#include <kvxspooldata/devices/control/StrObWait.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/JobFileWatch.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include "support/ForeignJobWriter.h"
#include "support/SpoolTestSupport.h"

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using kvxtest::Bytes;
using kvxtest::ScratchFolder;

namespace {

// Waits of the header lock take a millisecond of real time instead of 100.
class ShortSleepClock : public kvx::IClock {
 public:
  std::uint64_t NowMilliseconds() override { return now_; }
  void Sleep(DWORD milliseconds) override {
    now_ += milliseconds;
    usleep(1000);
  }

 private:
  std::uint64_t now_ = 0;
};

// What section i of the job holds. Sizes vary so that some sections run past
// the room of a small part.
struct SectionPlan {
  int kind;
  bool sequence;
  std::string raw;
  std::vector<std::wstring> messages;
  // Written by a second EndSection without a begin: an empty section of the
  // same kind and type as the one before.
  bool appended = false;
};

constexpr int kSections = 36;
constexpr int kPreviews = 4;

SectionPlan Plan(int i) {
  SectionPlan plan;
  if (i == kSections - 1) {
    // The last section is larger than a part: with parts, its next link is
    // a part boundary, where no part file will ever be.
    plan.kind = 2;
    plan.sequence = false;
    plan.raw.assign(5000, 'z');
    return plan;
  }
  plan.kind = i % 6 == 5 ? 1 : 2;
  plan.sequence = i % 3 == 1;
  if (plan.sequence) {
    const int objects = 1 + i % 4;
    for (int j = 0; j < objects; ++j) {
      std::wstring message = L"s" + std::to_wstring(i) + L"o" + std::to_wstring(j);
      if (i % 9 == 4 && j == 0) message += std::wstring(3000, L'\u00e4');  // a record past the part's room
      plan.messages.push_back(message);
    }
  } else {
    const std::size_t size = static_cast<std::size_t>((i * 977) % 2500 + (i % 7 == 3 ? 5000 : 0));
    plan.raw.resize(size);
    for (std::size_t j = 0; j < size; ++j) plan.raw[j] = static_cast<char>((i * 31 + j * 7) & 0xFF);
  }
  return plan;
}

// The whole job in order, with an empty section appended after section 20.
std::vector<SectionPlan> JobPlan() {
  std::vector<SectionPlan> job;
  for (int i = 0; i < kSections; ++i) {
    job.push_back(Plan(i));
    if (i == 20) {
      SectionPlan empty;
      empty.kind = job.back().kind;
      empty.sequence = job.back().sequence;
      empty.appended = true;
      job.push_back(empty);
    }
  }
  return job;
}

Bytes PreviewBitmap(int k) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 8;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = 24;
  Bytes bytes(sizeof header + 24, static_cast<unsigned char>(0xE0 + k));
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// The writer process: returns the exit code.
int WriteJob(const CStringW& path, std::int64_t partSize, int readyPipe) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (partSize > 0) spool->SetPartSize(partSize, 512);
  if (spool->Create(path, L"follow") != 0) return 10;
  if (spool->SetJobPagePreviewCount(kPreviews) != 0) return 11;
  const char ready = 'r';
  if (write(readyPipe, &ready, 1) != 1) return 12;
  close(readyPipe);
  int preview = 0;
  const std::vector<SectionPlan> job = JobPlan();
  for (std::size_t i = 0; i < job.size(); ++i) {
    const SectionPlan& plan = job[i];
    const int complete = i + 1 == job.size() ? 1 : 0;
    if (plan.appended) {
      if (spool->EndSection(complete, 10) != 0) return 41;
      usleep(300);
      continue;
    }
    if (plan.sequence) {
      CWriteStrObSequence* writer = nullptr;
      if (spool->BeginSequenceSection(plan.kind, writer) != 0) return 20;
      for (const std::wstring& message : plan.messages) {
        CStrObWait wait;
        wait.m_strMessage = message.c_str();
        wait.m_nMode = static_cast<int>(message.size() % 5);
        if (!writer->BeginObject(&wait)) return 21;
        wait.Save(spool->GetWriteByteStream());
        writer->EndObject();
        usleep(100);
      }
    } else {
      if (spool->BeginSection(plan.kind) != 0) return 30;
      for (std::size_t at = 0; at < plan.raw.size(); at += 1000) {
        const std::size_t chunk = std::min<std::size_t>(1000, plan.raw.size() - at);
        spool->GetWriteByteStream()->WriteBytes(plan.raw.data() + at, static_cast<unsigned int>(chunk));
        usleep(100);
      }
    }
    if (spool->EndSection(complete, 10) != 0) return 40;
    // Previews and a comment arrive between sections, where the next
    // section would otherwise have begun.
    if (i % 8 == 2 && preview < kPreviews) {
      Bytes bitmap = PreviewBitmap(preview);
      if (spool->SetJobPagePreview(preview++, reinterpret_cast<BITMAPINFO*>(bitmap.data())) != 0) return 50;
    }
    if (i == 5 && spool->WriteJobComment(L"written between sections") != 0) return 51;
    usleep(300);
  }
  return 0;
}

// A scratch folder for the job, and header-lock waits of a millisecond.
template <class Param>
class TwoProcessTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override { previous_ = kvx::SetClock(std::make_shared<ShortSleepClock>()); }
  void TearDown() override { kvx::SetClock(previous_); }

  ScratchFolder folder_;
  std::shared_ptr<kvx::IClock> previous_;
};

using FollowTest = TwoProcessTest<std::int64_t>;

TEST_P(FollowTest, ReaderSeesEverySectionAndObjectOnce) {
  const CStringW path = folder_.WidePath("follow.kvl");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    _exit(WriteJob(path, GetParam(), pipeFds[1]));
  }
  close(pipeFds[1]);
  char ready = 0;
  ASSERT_EQ(read(pipeFds[0], &ready, 1), 1);
  close(pipeFds[0]);

  std::unique_ptr<CSpoolData> reader(CreateSpoolData());
  ASSERT_EQ(reader->Open(path), 0);
  CStringW name;
  reader->GetJobName(name);
  EXPECT_EQ(name, L"follow");
  int waits = 0;
  while (!reader->HasStartSection()) {
    ASSERT_LT(++waits, 100000);
    usleep(100);
  }

  const std::vector<SectionPlan> job = JobPlan();
  const int sections = static_cast<int>(job.size());
  IReadSectionIterator* it = reader->CreateSectionIterator(0, 0);
  int index = 0;
  int flag = 0;
  int notYet = 0;
  for (;;) {
    IReadSectionInfo* info = it->GetNextSection(&flag);
    if (!info) {
      ASSERT_EQ(reader->GetError(), 0) << CStringA(reader->GetErrorText()).GetString();
      if (!flag) break;
      ++notYet;
      ASSERT_LT(notYet, 200000);
      usleep(100);
      continue;
    }
    ASSERT_LT(index, sections);
    const SectionPlan& plan = job[static_cast<std::size_t>(index)];
    ASSERT_EQ(info->IsSequence() != 0, plan.sequence) << index;
    if (plan.sequence) {
      std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
      std::vector<std::wstring> messages;
      while (CStrOb* object = sequence->GetNextObject()) {
        std::unique_ptr<CStrOb> owned(object);
        auto* wait = dynamic_cast<CStrObWait*>(object);
        ASSERT_NE(wait, nullptr) << index;
        EXPECT_EQ(wait->m_nMode, static_cast<int>(wait->m_strMessage.GetLength() % 5));
        messages.push_back(wait->m_strMessage.GetString());
      }
      EXPECT_EQ(messages, plan.messages) << index;
    } else {
      CReadByteStream* stream = nullptr;
      info->GetByteStream(stream);
      ASSERT_NE(stream, nullptr) << index;
      std::string data(stream->GetSize(), '\0');
      data.resize(stream->ReadBytes(data.data(), stream->GetSize()));
      EXPECT_TRUE(data == plan.raw) << index;
    }
    ++index;
  }
  EXPECT_EQ(index, sections);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(notYet, 0) << "the reader never caught up with the writer";

  // The finished job, read afresh: same sections, the previews, the comment.
  std::unique_ptr<CSpoolData> fresh(CreateSpoolData());
  ASSERT_EQ(fresh->Open(path), 0);
  EXPECT_EQ(fresh->GetJobComment(), L"written between sections");
  for (int k = 0; k < kPreviews; ++k) {
    int size = 0;
    BITMAPINFO* bitmap = fresh->GetJobPagePreview(k, &size);
    ASSERT_NE(bitmap, nullptr) << k;
    const Bytes expected = PreviewBitmap(k);
    ASSERT_EQ(size, static_cast<int>(expected.size()));
    EXPECT_EQ(std::memcmp(bitmap, expected.data(), expected.size()), 0);
  }
  // Reverse iteration mirrors the forward one, the appended section included.
  IReadSectionIterator* reverse = fresh->CreateSectionIteratorReverse(4, 0);
  int back = sections;
  while (IReadSectionInfo* info = reverse->GetNextSection(&flag)) {
    ASSERT_GT(back, 0);
    --back;
    const SectionPlan& plan = job[static_cast<std::size_t>(back)];
    EXPECT_EQ(info->IsSequence() != 0, plan.sequence) << back;
    if (!plan.sequence) {
      CReadByteStream* stream = nullptr;
      info->GetByteStream(stream);
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->GetSize(), plan.raw.size()) << back;
    }
  }
  EXPECT_EQ(back, 0);
  EXPECT_EQ(fresh->GetError(), 0);
  if (GetParam() > 0) {
    // The job ended on a part boundary and still ended cleanly above.
    const Bytes main = kvxtest::ReadFile(folder_.Path("follow.kvl"));
    EXPECT_EQ(kvxtest::Fixed64At(main, 64) % static_cast<std::uint64_t>(GetParam()), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(PartSizes, FollowTest, ::testing::Values(std::int64_t{0}, std::int64_t{4096}),
                         [](const auto& p) { return p.param == 0 ? std::string("OneFile") : std::string("Parts4096"); });


// ---- A reader started in each state a writer can publish ---------------------

using kvxtest::PlannedSection;

constexpr std::uint64_t kSmallPartSize = 4096;
constexpr std::uint32_t kSmallReserve = 512;

// Section 2 runs past the end of part 0, so section 3 starts part 1.
std::vector<PlannedSection> SmallJob() {
  std::vector<PlannedSection> job(6);
  job[0].raw.assign(1500, 'a');
  job[1].sequence = true;
  job[1].messages = {L"one", L"two", L"three"};
  job[2].kind = 1;
  for (int i = 0; i < 3000; ++i) job[2].raw.push_back(static_cast<char>(i * 7));
  job[3].raw = "in part 1";
  job[4].sequence = true;
  job[4].messages = {std::wstring(600, L'\u00e9')};
  job[5].kind = 3;
  job[5].raw.assign(2000, 'z');
  return job;
}

// This library's writer, naming the same points as the foreign one where it
// can stop: before its header ("header" is after Create), inside a section
// ("begun I": half the data or the first object written) and after it.
std::string WriteLibraryJob(const std::string& path, const std::vector<PlannedSection>& sections,
                            const kvxtest::WriterPoint& at) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  spool->SetPartSize(static_cast<std::int64_t>(kSmallPartSize), static_cast<int>(kSmallReserve));
  if (spool->Create(CStringW(path.c_str()), L"hand") != 0) return "create";
  at("header");
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PlannedSection& section = sections[i];
    const std::string index = std::to_string(i);
    if (section.sequence) {
      CWriteStrObSequence* writer = nullptr;
      if (spool->BeginSequenceSection(section.kind, writer) != 0) return "begin " + index;
      for (std::size_t j = 0; j < section.messages.size(); ++j) {
        CStrObWait wait;
        wait.m_strMessage = section.messages[j].c_str();
        if (!writer->BeginObject(&wait)) return "object in " + index;
        wait.Save(spool->GetWriteByteStream());
        writer->EndObject();
        if (j == 0) at("begun " + index);
      }
    } else {
      if (spool->BeginSection(section.kind) != 0) return "begin " + index;
      const std::size_t half = section.raw.size() / 2;
      spool->GetWriteByteStream()->WriteBytes(section.raw.data(), static_cast<unsigned int>(half));
      at("begun " + index);
      spool->GetWriteByteStream()->WriteBytes(section.raw.data() + half,
                                              static_cast<unsigned int>(section.raw.size() - half));
    }
    if (spool->EndSection(i + 1 == sections.size() ? 1 : 0, 0) != 0) return "end " + index;
    at("published " + index);
  }
  return "";
}

enum class WriterKind { kLibrary, kForeign };

struct StartState {
  WriterKind writer;
  // The point where the writer waits until the reader has seen the job
  // "not yet written"; "before create": the file does not exist yet.
  const char* stop;
};

void PrintTo(const StartState& state, std::ostream* out) {
  *out << (state.writer == WriterKind::kForeign ? "foreign writer at \"" : "library writer at \"") << state.stop
       << '"';
}

// The writer process: stops at its point, reports it on ready and goes on
// when a byte arrives on go. Returns the exit code.
int RunStoppedWriter(const std::string& path, const StartState& state, int ready, int go) {
  bool reached = false;
  const auto at = [&](const std::string& point) {
    if (point != state.stop) return;
    reached = true;
    char byte = 'r';
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) _exit(3);
  };
  at("before create");
  const std::vector<PlannedSection> job = SmallJob();
  const std::string failed = state.writer == WriterKind::kForeign
                                 ? kvxtest::WriteForeignJob(path, "hand", job, kSmallPartSize, kSmallReserve, at)
                                 : WriteLibraryJob(path, job, at);
  if (!failed.empty()) return 1;
  return reached ? 0 : 2;
}

struct ReadSection {
  bool sequence = false;
  int kind = 0;
  std::string raw;
  std::vector<std::wstring> messages;
};

// Follows the job as an output stage does: opens it once its header is
// written, then takes each section as it ends, waiting on the job's files
// whenever the next one is not yet there. notYet runs at every such wait;
// anything but "not yet" is a failure.
void FollowJob(const std::string& path, const std::function<void()>& notYet, std::vector<ReadSection>* read) {
  const CStringW widePath(path.c_str());
  kvx::JobFileWatch watch(widePath);
  int idleWaits = 0;
  const auto wait = [&] {
    notYet();
    if (watch.Wait(2000)) {
      idleWaits = 0;
    } else {
      ASSERT_LT(++idleWaits, 15) << "the job stopped changing";
    }
  };
  std::unique_ptr<CSpoolData> spool;
  for (;;) {
    spool = kvxtest::NewContainer();
    const int opened = spool->Open(widePath);
    if (opened == 0) break;
    // Missing, or a header not written yet.
    ASSERT_TRUE(opened == CFileException::fileNotFound || opened == SPOOLDATA_ERR_NOT_ENOUGH_DATA) << opened;
    ASSERT_NO_FATAL_FAILURE(wait());
  }
  IReadSectionIterator* iterator = spool->CreateSectionIterator(0, 0);
  for (;;) {
    int flag = 0;
    IReadSectionInfo* info = iterator->GetNextSection(&flag);
    if (!info) {
      ASSERT_EQ(spool->GetError(), 0) << CStringA(spool->GetErrorText()).GetString();
      if (!flag) break;
      ASSERT_NO_FATAL_FAILURE(wait());
      continue;
    }
    ReadSection section;
    SpoolSectionHeaderFields fields;
    ASSERT_TRUE(info->GetHeaderFields(fields));
    section.kind = fields.kind;
    section.sequence = info->IsSequence() != 0;
    if (section.sequence) {
      std::unique_ptr<CReadStrObSequence> sequence(info->CreateSequence());
      while (CStrOb* object = sequence->GetNextObject()) {
        std::unique_ptr<CStrOb> owned(object);
        auto* waitObject = dynamic_cast<CStrObWait*>(object);
        ASSERT_NE(waitObject, nullptr);
        section.messages.push_back(waitObject->m_strMessage.GetString());
      }
    } else {
      CReadByteStream* stream = nullptr;
      info->GetByteStream(stream);
      ASSERT_NE(stream, nullptr);
      section.raw.resize(stream->GetSize());
      section.raw.resize(stream->ReadBytes(section.raw.data(), stream->GetSize()));
    }
    read->push_back(std::move(section));
  }
  SpoolFileHeaderFields header;
  ASSERT_TRUE(spool->GetHeaderFields(header));
  EXPECT_EQ(header.complete, 1u);
}

using StartedEarlyTest = TwoProcessTest<StartState>;

TEST_P(StartedEarlyTest, ReaderTakesTheStateForNotYetWrittenAndReadsEverySection) {
  const std::string path = folder_.Path("early.kvl").string();
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(go[1]);
    _exit(RunStoppedWriter(path, GetParam(), ready[1], go[0]));
  }
  close(ready[1]);
  close(go[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never reached " << GetParam().stop;
  close(ready[0]);

  // The writer goes on only once the reader has met the state and taken it
  // for a job not written yet.
  int waits = 0;
  const auto notYet = [&] {
    if (waits++ == 0) {
      const char go_byte = 'g';
      ASSERT_EQ(write(go[1], &go_byte, 1), 1);
      close(go[1]);
    }
  };
  std::vector<ReadSection> read;
  FollowJob(path, notYet, &read);
  if (waits == 0) close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(waits, 0) << "the reader never met the stopped writer";

  const std::vector<PlannedSection> job = SmallJob();
  ASSERT_EQ(read.size(), job.size());
  for (std::size_t i = 0; i < job.size(); ++i) {
    EXPECT_EQ(read[i].kind, job[i].kind) << i;
    EXPECT_EQ(read[i].sequence, job[i].sequence) << i;
    EXPECT_TRUE(read[i].raw == job[i].raw) << i;
    EXPECT_EQ(read[i].messages, job[i].messages) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, StartedEarlyTest,
    ::testing::Values(StartState{WriterKind::kForeign, "before create"}, StartState{WriterKind::kForeign, "created"},
                      StartState{WriterKind::kForeign, "job name"}, StartState{WriterKind::kForeign, "header"},
                      StartState{WriterKind::kForeign, "begun 0"}, StartState{WriterKind::kForeign, "ended 0"},
                      StartState{WriterKind::kForeign, "ended 1"}, StartState{WriterKind::kForeign, "published 2"},
                      StartState{WriterKind::kForeign, "part 1"}, StartState{WriterKind::kForeign, "begun 4"},
                      StartState{WriterKind::kLibrary, "before create"}, StartState{WriterKind::kLibrary, "header"},
                      StartState{WriterKind::kLibrary, "begun 0"}, StartState{WriterKind::kLibrary, "published 2"},
                      StartState{WriterKind::kLibrary, "begun 4"}),
    [](const auto& p) {
      std::string name = p.param.writer == WriterKind::kForeign ? "Foreign_" : "Library_";
      for (const char* c = p.param.stop; *c; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

}  // namespace
