#include "PrintTarget.h"

#include "FilePort.h"
#include "TcpPort.h"
#include "VirtualClock.h"

namespace kvxspool {

namespace {
// The virtual time a user takes to answer a prompt of the virtual printer:
// a dialogue that asks again and again still reaches the time limit.
constexpr std::uint64_t kPromptAnswerMilliseconds = 1000;
}  // namespace

PrintTarget::PrintTarget(const PortUri& uri, const PortSettings& settings) {
  switch (uri.kind) {
    case PortUri::Kind::File:
      device_ = std::make_unique<FilePort>(uri.path, settings);
      port_ = device_.get();
      break;
    case PortUri::Kind::Tcp:
      device_ = std::make_unique<TcpPort>(uri.host, uri.service, settings);
      port_ = device_.get();
      break;
    case PortUri::Kind::Sim:
      sim_ = std::make_unique<SimPrinter>(uri.path);
      port_ = &sim_->Port();
      break;
  }
}

std::shared_ptr<ToolPrompt> PrintTarget::MakePrompt(std::optional<PromptAnswer> answer,
                                                    std::function<void(const std::string&)> note,
                                                    Transcript* record) {
  return std::make_shared<ToolPrompt>(answer, sim_ ? &sim_->Prompts() : nullptr, record ? record : Record(),
                                      std::move(note));
}

void PrintTarget::Attach(OutputStage& stage, JobAbort& abort, ToolPrompt& prompt) {
  if (!sim_) return;
  stage.SetObjectClock(sim_->Clock());
  // The virtual printer's waits pass in virtual time, each one recorded,
  // and so does the time a user takes to answer a prompt; past its time
  // limit the job is aborted, as an operator would. A config may also abort
  // the job at a given virtual time (0: before the first call).
  std::uint64_t limit = sim_->TimeLimitMilliseconds();
  VirtualClock* virtualClock = sim_->Clock().get();
  Transcript* transcript = &sim_->Record();
  auto scriptedAbort = std::make_shared<std::optional<std::uint64_t>>(sim_->AbortAtMilliseconds());
  auto abortWhenDue = [virtualClock, transcript, scriptedAbort, &abort] {
    if (!*scriptedAbort || virtualClock->NowMillisecondsConst() < **scriptedAbort) return;
    transcript->Add(Json{{"call", "Abort"}, {"ms", **scriptedAbort}});
    abort.Abort("the virtual printer's abort at " + std::to_string(**scriptedAbort) + " ms (abort_at_ms)");
    scriptedAbort->reset();
  };
  abortWhenDue();
  auto timePassed = [virtualClock, limit, abortWhenDue, &abort] {
    abortWhenDue();
    if (virtualClock->NowMillisecondsConst() > limit) {
      abort.Abort("the virtual printer's time limit of " + std::to_string(limit) + " ms was reached");
    }
  };
  virtualClock->SetSleepListener([transcript, timePassed](DWORD milliseconds) {
    transcript->Add(Json{{"call", "Sleep"}, {"ms", milliseconds}});
    timePassed();
  });
  prompt.SetAfterAnswer([virtualClock, timePassed] {
    virtualClock->Advance(kPromptAnswerMilliseconds);
    timePassed();
  });
}

void PrintTarget::AttachSensor(OutputStage& stage, IStatusSensor& sensor) {
  if (!sim_) {
    stage.SetSensor(&sensor);
    return;
  }
  sim_->Clock()->SetRealPace(true);
  recordedSensor_ = std::make_unique<RecordedSensor>(sensor, sim_->Record());
  stage.SetSensor(recordedSensor_.get());
}

}  // namespace kvxspool
