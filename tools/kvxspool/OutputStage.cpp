/*
 * Sends one job from its file to the port. Run opens the job, waits until the file is a spool
 * file, opens the port and walks the sections, using the JobWait whenever the iterator says a
 * section is not yet available. Raw sections go out through SendFromFile and Send, in pieces of at
 * most 64 MiB and 1 MiB, so that CheckAbort and the progress run between pieces. Sequence sections
 * go through OutputSequence, which runs each object's dialogues before its bytes are sent. Run
 * sets path_ first, and every failure message uses it; the port is finished only when Run reaches
 * its end.
 */
#include "OutputStage.h"

#include "Command.h"
#include "GrowingJob.h"
#include "LibraryError.h"
#include "VirtualClock.h"

#include <algorithm>

namespace kvxspool {

namespace {
// The largest piece handed to one Write call.
constexpr std::size_t kMaxWrite = 1 << 20;
// The largest piece sent straight from the job's file in one go.
constexpr std::uint64_t kMaxFileSend = 64 << 20;
}  // namespace

// Turns an abort request into a job failure that carries the abort's reason; it is called before
// every wait and every piece sent, so an abort takes effect at the next piece rather than after
// the whole job.
void OutputStage::CheckAbort() {
  if (abort_.IsAborted()) FailJob(path_ + ": print aborted: " + abort_.Reason());
}

// Each pass either returns because the file is now a spool file or sleeps one wait interval; a job
// marked complete that still has no start section fails at once instead of waiting out the
// time-out.
void OutputStage::WaitForStartSection(JobFile& job, JobWait& wait) {
  CStringW widePath(path_.c_str());
  for (;;) {
    if (CSpoolData::IsSpoolFile(widePath.GetString())) return;
    // Not a spool file yet: the header has no start section. Unless the job
    // is complete, the writer has not ended its first kind-2 or kind-4
    // section yet.
    if (!job.Container().HasStartSection()) {
      job.CheckError();
      if (job.Header().complete) {
        FailJob(path_ + ": not a spool file: the complete job has no start section (no kind-2 or kind-4 section)");
      }
    }
    CheckAbort();
    if (!wait.Wait()) {
      FailJob(path_ + ": no start section after " + wait.TimeoutText() + " of waiting; is the job being written?");
    }
  }
}

void OutputStage::Run(const std::string& path, double timeoutSeconds) {
  path_ = path;
  JobWait wait(path, timeoutSeconds);
  // The lambda lets the opening see an abort while it waits for the file.
  std::unique_ptr<JobFile> job = OpenGrowingJob(path, wait, [this] { return abort_.IsAborted() != 0; });
  WaitForStartSection(*job, wait);
  // Finding the start section counts as progress for the wait.
  wait.Progress();

  // The port is opened only after the job is known to be a spool file, so a file that never
  // becomes one does not hold the device.
  port_.Open();
  IReadSectionIterator* iterator = job->CreateIterator(IterationOptions{});
  // An abort is seen by the objects' dialogues, which give back what they
  // hold and report it; the stage itself stops before it sends or waits.
  for (;;) {
    // Non-zero after a null section means the writer has not finished the next section yet; 0
    // means the job has ended.
    int notYetAvailable = 0;
    IReadSectionInfo* section = iterator->GetNextSection(&notYetAvailable);
    if (!section) {
      // A recorded job error is reported before a null section is taken as the end of the job.
      job->CheckError();
      if (!notYetAvailable) break;
      CheckAbort();
      if (!wait.Wait()) {
        FailJob(path_ + ": no new section for " + wait.TimeoutText() + "; the job is not complete");
      }
      continue;
    }
    // Each section that arrives counts as progress for the wait.
    wait.Progress();
    SpoolSectionHeaderFields header = job->SectionHeader(*section);
    if (section->IsSequence()) {
      OutputSequence(*job, *section, header);
    } else {
      // Both ways of sending are offered: straight from the file through SendFromFile, and
      // buffered through Send for what the port cannot take that way.
      job->SendSectionData(
          *section, header,
          [this](int source, std::uint64_t offset, std::uint64_t count) {
            return SendFromFile(source, offset, count);
          },
          [this](const std::uint8_t* data, std::size_t size) { Send(data, size); });
    }
    progress_.SectionDone();
  }
  // The iterator can end on a job that was never marked complete; that is a failure, not a
  // finished print.
  if (!job->Header().complete) {
    FailJob(path_ + ": iteration ended but the job is not marked complete (damaged file?)");
  }
  CheckAbort();
  // Finish is reached only after every section was sent and no abort is pending.
  port_.Finish();
  progress_.Finish();
}

// Handles each object in turn: status dialogue, then port dialogue, then its raw bytes, so a
// dialogue can stop the job before any of that object's data reaches the port. A null object is a
// record of an unknown class; it is noted and skipped, and the job goes on.
void OutputStage::OutputSequence(JobFile& job, IReadSectionInfo& section, const SpoolSectionHeaderFields& header) {
  job.ForEachObject(section, header, [&](CStrOb* object, const std::string& className) {
    if (!object) {
      progress_.Note("kvxspool: " + path_ + ": section at offset " + std::to_string(header.offset) +
                     ": skipped a record of unknown class " + className);
      return;
    }
    std::vector<std::uint8_t> bytes;
    {
      // The object clock lives only for this block, so the dialogues and the making of the raw
      // data see it, but Send below runs on the installed clock.
      std::unique_ptr<ScopedClock> clock;
      if (objectClock_) clock = std::make_unique<ScopedClock>(objectClock_);
      if (object->NeedsStatusCommunication()) RunDialogue(*object, className, Dialogue::Status, header);
      if (object->NeedsPortCommunication()) RunDialogue(*object, className, Dialogue::Port, header);
      CheckAbort();
      bytes = ObjectRawData(*object, path_ + ": section at offset " + std::to_string(header.offset));
    }
    Send(bytes.data(), bytes.size());
  });
}

// A non-zero result returns normally; 0 throws DialogueStopped with the object's reason. An
// exception from inside the object becomes a job failure naming the section, class and dialogue.
// With a transcript, the result is recorded before it is acted on, so the transcript of a stopped
// job shows the call that stopped it.
void OutputStage::RunDialogue(CStrOb& object, const std::string& className, Dialogue dialogue,
                              const SpoolSectionHeaderFields& header) {
  const char* name = dialogue == Dialogue::Status ? "status" : "port";
  int result = 0;
  std::string reason;
  try {
    // The status dialogue gets the chosen sensor (the one set on the stage, else the port's); the
    // port dialogue gets only the port. Both get the abort object.
    result = dialogue == Dialogue::Status ? object.DoStatusSensorCommunication(Sensor(), &port_, &abort_)
                                          : object.DoPortCommunication(&port_, &abort_);
    reason = kvx::WideToUtf8(object.GetAbortReason().view());
  } catch (...) {
    FailJob(path_ + ": section at offset " + std::to_string(header.offset) + ": " + className + " " + name +
            " dialogue: " + DescribeCurrentException());
  }
  if (transcript_) {
    Json entry{
        {"call", "Result"}, {"class", className}, {"dialogue", name}, {"result", result}, {"abort_reason", reason}};
    // A unified-library sensor tells whether the job passed its checks.
    auto* unilib = dynamic_cast<CStatusSensorImpUnilibBase*>(Sensor());
    if (dialogue == Dialogue::Status && unilib) entry["job_checked"] = unilib->m_bJobChecked;
    transcript_->Add(std::move(entry));
  }
  if (result != 0) return;
  // An object that stops the job without a reason gets one: the abort's reason when an abort is
  // pending, else a fixed text.
  if (reason.empty()) reason = abort_.IsAborted() ? "aborted: " + abort_.Reason() : "no reason given";
  throw DialogueStopped(path_ + ": job stopped by " + className + " in its " + name + " dialogue (section at offset " +
                        std::to_string(header.offset) + "): " + reason);
}

// Returns what the port took, which may be 0 or less than asked; a negative count is a port
// failure and never reaches the caller.
std::uint64_t OutputStage::SendFromFile(int source, std::uint64_t offset, std::uint64_t count) {
  CheckAbort();
  // In pieces, so that an abort and the progress are seen between them.
  const std::int64_t sent = port_.WriteFromFile(source, offset, std::min<std::uint64_t>(count, kMaxFileSend));
  if (sent < 0) {
    FailJob(port_.Name() + ": write failed: " +
            (port_.LastError().empty() ? std::string("the port reported failure") : port_.LastError()));
  }
  progress_.AddBytes(static_cast<std::uint64_t>(sent));
  return static_cast<std::uint64_t>(sent);
}

// Hands data to Write in pieces of at most 1 MiB until all of it is taken, and checks for an abort
// before each piece. Only the lowest bit of Write's result is tested. For example, 2.5 MiB goes
// out as 1 MiB, 1 MiB and 0.5 MiB when each Write takes its whole piece; a short write is resent
// from where it stopped.
void OutputStage::Send(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    CheckAbort();
    std::uint32_t piece = static_cast<std::uint32_t>(std::min(size, kMaxWrite));
    std::uint32_t written = 0;
    int result = port_.Write(data, piece, &written);
    if ((result & 1) == 0) {
      FailJob(port_.Name() + ": write failed: " +
              (port_.LastError().empty() ? std::string("the port reported failure") : port_.LastError()));
    }
    // A port that reports success but takes nothing would keep the job
    // here for ever.
    if (written == 0) FailJob(port_.Name() + ": the port took no bytes");
    // A count above the piece is clamped so that data and size never run past the buffer.
    written = std::min(written, piece);
    data += written;
    size -= written;
    progress_.AddBytes(written);
  }
}

}  // namespace kvxspool
