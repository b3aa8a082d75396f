// A replaceable host service: the implementation in use, guarded by a mutex,
// with a built-in one that is installed at first use and again whenever null
// is installed.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace kvx::detail {

template <class Interface>
class ServiceSlot {
 public:
  using Factory = std::shared_ptr<Interface> (*)();

  explicit ServiceSlot(Factory builtIn) : builtIn_(builtIn) {}

  // The implementation in use. A caller that replaces it while another
  // thread still uses the old one must keep the old one alive (Set returns
  // it for that purpose).
  Interface& Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!current_) current_ = builtIn_();
    return *current_;
  }

  // Installs replacement (null: the built-in one) and returns the previous.
  std::shared_ptr<Interface> Set(std::shared_ptr<Interface> replacement) {
    if (!replacement) replacement = builtIn_();
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<Interface> previous = current_ ? std::move(current_) : builtIn_();
    current_ = std::move(replacement);
    return previous;
  }

 private:
  std::mutex mutex_;
  Factory builtIn_;
  std::shared_ptr<Interface> current_;
};

}  // namespace kvx::detail
