// Sequential UUIDs in the UUIDv7 layout: a 48-bit Unix time in milliseconds,
// then a 42-bit counter in the place of the first random bits, then 32
// random bits. The counter starts at a random value (below half its range)
// each millisecond and counts up for every UUID made within the same
// millisecond; when it runs over, or when the system clock steps back, the
// time field is carried forward instead. So every UUID made by one source is
// greater, compared byte by byte or as text, than the one before it.
#include <kvxspooldata/platform/Host.h>

#include <chrono>
#include <mutex>
#include <random>

#include "platform/ServiceSlot.h"

namespace kvx {

bool IUuidSource::TryNextSequential(Uuid& uuid) {
  uuid = NextSequential();
  return true;
}

namespace {

class TimeOrderedUuidSource : public IUuidSource {
 public:
  TimeOrderedUuidSource() : random_(std::random_device{}()) {}

  Uuid NextSequential() override {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    if (now > lastMilliseconds_) {
      lastMilliseconds_ = now;
      counter_ = FreshCounter();
    } else if (++counter_ > kCounterMask) {
      ++lastMilliseconds_;
      counter_ = FreshCounter();
    }
    const std::uint64_t time = lastMilliseconds_ & ((std::uint64_t{1} << 48) - 1);
    const std::uint64_t tail = random_();
    Uuid uuid{};
    for (int i = 0; i < 6; ++i) uuid[i] = static_cast<BYTE>(time >> (40 - 8 * i));
    uuid[6] = static_cast<BYTE>(0x70 | ((counter_ >> 38) & 0x0F));  // version 7
    uuid[7] = static_cast<BYTE>(counter_ >> 30);
    uuid[8] = static_cast<BYTE>(0x80 | ((counter_ >> 24) & 0x3F));  // variant 10
    uuid[9] = static_cast<BYTE>(counter_ >> 16);
    uuid[10] = static_cast<BYTE>(counter_ >> 8);
    uuid[11] = static_cast<BYTE>(counter_);
    for (int i = 0; i < 4; ++i) uuid[12 + i] = static_cast<BYTE>(tail >> (8 * i));
    return uuid;
  }

 private:
  static constexpr std::uint64_t kCounterMask = (std::uint64_t{1} << 42) - 1;

  std::uint64_t FreshCounter() { return random_() & (kCounterMask >> 1); }

  std::mutex mutex_;
  std::mt19937_64 random_;
  std::uint64_t lastMilliseconds_ = 0;
  std::uint64_t counter_ = 0;
};

std::shared_ptr<IUuidSource> BuiltInUuidSource() {
  static const std::shared_ptr<IUuidSource> source = std::make_shared<TimeOrderedUuidSource>();
  return source;
}

detail::ServiceSlot<IUuidSource>& UuidSlot() {
  static detail::ServiceSlot<IUuidSource> slot(BuiltInUuidSource);
  return slot;
}

}  // namespace

IUuidSource& UuidSource() { return UuidSlot().Get(); }

std::shared_ptr<IUuidSource> SetUuidSource(std::shared_ptr<IUuidSource> source) {
  return UuidSlot().Set(std::move(source));
}

CStringW UuidToString(const Uuid& uuid) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  CStringW text;
  for (size_t i = 0; i < uuid.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += L'-';
    text += kDigits[uuid[i] >> 4];
    text += kDigits[uuid[i] & 0x0F];
  }
  return text;
}

}  // namespace kvx
