// Driving settings pages in tests: open an object's pages, find a control,
// apply changes by label and read the page's state.
#pragma once

#include <kvxspooldata/pages/PageDriver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace kvx::test {

inline std::unique_ptr<kvx::PageDriver> OpenPages(CStrOb& object, const CStringW& language = L"en-US") {
  CStringW error;
  auto driver = kvx::PageDriver::Open(object, language, &error);
  EXPECT_NE(driver, nullptr) << error.GetString();
  return driver;
}

inline const kvx::PageControlInfo& ControlOf(const kvx::PageInfo& page, int id) {
  auto it = std::find_if(page.controls.begin(), page.controls.end(),
                         [&](const kvx::PageControlInfo& c) { return c.id == id; });
  if (it == page.controls.end()) throw std::runtime_error("no control " + std::to_string(id));
  return *it;
}

// Applies label=value changes in order; fails the test on a refusal.
inline void SetValues(kvx::PageDriver& driver,
                      std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes) {
  for (const auto& [label, value] : changes) {
    CStringW error;
    EXPECT_TRUE(driver.SetValue(label, value, &error))
        << kvx::WideToUtf8(label) << "=" << kvx::WideToUtf8(value) << ": " << error.GetString();
  }
}

}  // namespace kvx::test
