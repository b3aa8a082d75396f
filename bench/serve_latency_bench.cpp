// How soon "kvxspool serve" puts a section on the wire: 8 printers (raw
// socket listeners on loopback, in this process), 8 jobs written at once by
// 8 writer processes, each ending a 4 KiB section every 5 to 25 ms. The
// latency of a section runs from the writer's EndSection call to the
// arrival of the section's first byte at its printer, over CLOCK_MONOTONIC,
// which all processes share. The first section of each job includes the
// service taking the job and starting its job process.
//
// Also measured: the service's CPU time while nothing changes (before the
// jobs and after them, 2 s each), which should be 0.
//
// Usage: kvx_bench_serve [SECTIONS_PER_JOB]   (default 60)
// The files go to $KVX_BENCH_DIR (default: the build folder).
#include <kvxspooldata/spooldata/SpoolData.h>

#include "bench_folder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// One listener, job folder and writer process per printer; printer i reads the job written to
// folder p<i>.
constexpr int kPrinters = 8;
// Section size both for writing and for mapping received byte offsets to sections: offset 8192
// starts section 2.
constexpr std::size_t kSectionBytes = 4096;
constexpr int kIdleMs = 2000;

std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// A printer: the arrival time of the first byte at each offset that starts
// a section.
class Listener {
 public:
  // Binds a loopback socket with port 0 so the kernel picks a free port, then starts the accept
  // thread; there is one slot per expected section, and 0 means the section has not arrived yet.
  explicit Listener(int sections) : firstByte_(sections, 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    // getsockname reads back the port the kernel assigned, which goes into the service config.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // shutdown before close makes an accept that is still waiting return, so join does not hang when
  // the service never connected.
  ~Listener() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }
  // True once sections * 4096 bytes have arrived: with 60 sections, 245760 bytes.
  bool Complete() const { return received_.load() >= kSectionBytes * firstByte_.size(); }
  const std::vector<std::uint64_t>& FirstBytes() const { return firstByte_; }

 private:
  // Takes one connection only and stamps every 4096-byte boundary inside a received chunk with
  // that chunk's arrival time, so sections arriving in one recv share a stamp.
  void Serve() {
    int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    std::vector<char> buffer(1 << 16);
    std::uint64_t offset = 0;
    for (;;) {
      ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
      if (count <= 0) break;
      const std::uint64_t now = MonotonicNs();
      // Example: offset 4000 and count 200 cover offset 4096, so section 1 gets the time of this
      // recv.
      for (std::uint64_t at = offset; at < offset + static_cast<std::uint64_t>(count); ++at) {
        if (at % kSectionBytes == 0 && at / kSectionBytes < firstByte_.size()) firstByte_[at / kSectionBytes] = now;
      }
      offset += static_cast<std::uint64_t>(count);
      // Stored after the stamps, so a thread that sees Complete true through this atomic also sees
      // them.
      received_.store(offset);
    }
    ::close(connection);
  }

  int fd_ = -1;
  int port_ = 0;
  std::vector<std::uint64_t> firstByte_;
  std::atomic<std::uint64_t> received_{0};
  std::thread thread_;
};

// Writer child: stamps each section in ended[i] just before EndSection; returns 1, 2 or 3 as its
// exit status when Create, BeginSection or EndSection fails.
int WriteJob(const std::string& path, int sections, std::atomic<std::uint64_t>* ended, unsigned seed) {
  std::unique_ptr<CSpoolData> spool(CreateSpoolData());
  if (spool->Create(CStringW(path.c_str()).GetString(), L"latency") != 0) return 1;
  // Each writer's seed (i + 1) gives it its own sequence of 5 to 25 ms gaps.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> gapMs(5, 25);
  const std::vector<char> data(kSectionBytes, 's');
  for (int i = 0; i < sections; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
    if (spool->BeginSection(2) != 0) return 2;
    spool->GetWriteByteStream()->WriteBytes(data.data(), static_cast<unsigned int>(data.size()));
    ended[i].store(MonotonicNs());
    // Only the last section passes 1 as the first argument of EndSection.
    if (spool->EndSection(i + 1 == sections ? 1 : 0, 0) != 0) return 3;
  }
  return 0;
}

// Reads a process's user plus system CPU time in milliseconds from /proc/<pid>/stat; returns -1
// when the text holds no closing parenthesis, as when the process is gone.
double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name sits in parentheses and may hold spaces or ')', so fields are taken after the
  // last ')'; close + 2 skips it and the following space.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  std::string field;
  for (char c : text.substr(close + 2)) {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // utime and stime are fields 14 and 15 of the line (11 and 12 after the
  // name and state).
  double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
  // Ticks to ms: 25 ticks at 100 ticks per second give 250 ms.
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  // At least 2 sections per job; a non-numeric argument parses as 0 and becomes 2.
  const int sections = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
  namespace fs = std::filesystem;
  std::string rootName("serve-bench-");
  rootName.append(std::to_string(::getpid()));
  const fs::path root = fs::path(kvxbench::Folder()) / rootName;
  fs::create_directories(root / "state");

  std::vector<std::unique_ptr<Listener>> printers;
  // The service config is JSON built by hand: the state database path and, per printer, its name,
  // watched folder, loopback port URL and prompts setting.
  std::string config("{\"state\": \"");
  config.append((root / "state" / "queue.sqlite").string()).append("\", \"printers\": [");
  for (int i = 0; i < kPrinters; ++i) {
    printers.push_back(std::make_unique<Listener>(sections));
    std::string name("p");
    name.append(std::to_string(i));
    fs::create_directories(root / name);
    config.append(i ? "," : "").append("{\"name\": \"").append(name).append("\", \"folder\": \"");
    config.append((root / name).string()).append("\", \"port\": \"tcp://127.0.0.1:");
    config.append(std::to_string(printers.back()->Port())).append("\", \"prompts\": \"ok\"}");
  }
  config.append("]}");
  std::ofstream((root / "serve.json").string()) << config;

  // The service runs as a child with stderr sent to /dev/null; exit status 127 means exec failed.
  const pid_t service = ::fork();
  if (service == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execl(KVXSPOOL_PATH, KVXSPOOL_PATH, "serve", "--config", (root / "serve.json").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // 300 ms for the service to start before the first idle window is measured.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double cpuBefore = CpuMs(service);
  std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
  const double idleBeforeMs = CpuMs(service) - cpuBefore;

  // Shared anonymous memory survives fork, so the parent reads the stamps the writers store;
  // writer i owns slots i*sections to i*sections+sections-1.
  auto* ended = static_cast<std::atomic<std::uint64_t>*>(
      mmap(nullptr, sizeof(std::atomic<std::uint64_t>) * kPrinters * sections, PROT_READ | PROT_WRITE,
           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  std::vector<pid_t> writers;
  for (int i = 0; i < kPrinters; ++i) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::_exit(WriteJob((root / ("p" + std::to_string(i)) / "job.kvl").string(), sections, ended + i * sections,
                       static_cast<unsigned>(i + 1)));
    }
    writers.push_back(writer);
  }
  bool writersOk = true;
  for (pid_t writer : writers) {
    int status = 0;
    ::waitpid(writer, &status, 0);
    writersOk = writersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Waits up to 30 s, checking every 10 ms, for every printer to receive all its bytes; a timeout
  // falls through and shows up as missing sections.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         !std::all_of(printers.begin(), printers.end(), [](const auto& p) { return p->Complete(); })) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  cpuBefore = CpuMs(service);
  std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
  const double idleAfterMs = CpuMs(service) - cpuBefore;
  ::kill(service, SIGTERM);
  ::waitpid(service, nullptr, 0);

  std::vector<double> latencies;
  std::vector<double> firstSections;
  bool complete = writersOk;
  for (int i = 0; i < kPrinters; ++i) {
    const auto& arrived = printers[static_cast<std::size_t>(i)]->FirstBytes();
    for (int s = 0; s < sections; ++s) {
      // A zero stamp means the section's first byte never arrived.
      if (arrived[static_cast<std::size_t>(s)] == 0) {
        complete = false;
        continue;
      }
      // A signed difference, so an arrival stamped before the writer's stamp shows as a negative
      // value instead of wrapping.
      double ms = static_cast<double>(static_cast<std::int64_t>(arrived[static_cast<std::size_t>(s)] -
                                                                ended[i * sections + s].load())) / 1e6;
      (s == 0 ? firstSections : latencies).push_back(ms);
    }
  }
  std::sort(latencies.begin(), latencies.end());
  std::sort(firstSections.begin(), firstSections.end());
  // The first sections are appended to the rest, so all holds every section's latency.
  latencies.insert(latencies.end(), firstSections.begin(), firstSections.end());
  std::vector<double> all = latencies;
  std::sort(all.begin(), all.end());
  // Picks values[share * size], clamped to the last index: with 480 values, 0.5 gives index 240
  // and 0.9 gives 432.
  auto at = [](const std::vector<double>& values, double share) {
    return values.empty() ? 0.0 : values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
  };
  std::printf("kvxspool serve: %d printers, %d jobs written at once, %d sections of %zu bytes each\n", kPrinters,
              kPrinters, sections, kSectionBytes);
  std::printf("section end -> first byte at the printer: median %.2f ms, p90 %.2f ms, worst %.2f ms\n",
              at(all, 0.5), at(all, 0.9), all.empty() ? 0.0 : all.back());
  std::printf("first section of a job (taking the job, starting its process): median %.2f ms, worst %.2f ms\n",
              at(firstSections, 0.5), firstSections.empty() ? 0.0 : firstSections.back());
  std::printf("service CPU while idle: %.0f ms in %d ms before the jobs, %.0f ms in %d ms after\n", idleBeforeMs,
              kIdleMs, idleAfterMs, kIdleMs);
  fs::remove_all(root);
  if (!complete) {
    std::printf("FAILED: not every section reached its printer\n");
    return 1;
  }
  return 0;
}
