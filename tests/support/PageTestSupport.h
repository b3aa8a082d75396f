// Settings pages through the headless driver for page tests: open an
// object's pages, find a control in a page's description, apply label=value
// changes as a user would.
#pragma once

#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace kvx::test {

inline std::unique_ptr<PageDriver> OpenPages(CStrOb& object, const CStringW& language = L"en-US") {
  CStringW error;
  auto driver = PageDriver::Open(object, language, &error);
  EXPECT_NE(driver, nullptr) << error.GetString();
  return driver;
}

inline const PageControlInfo& Control(const PageInfo& page, int id) {
  auto it = std::find_if(page.controls.begin(), page.controls.end(),
                         [&](const PageControlInfo& c) { return c.id == id; });
  if (it == page.controls.end()) throw std::runtime_error("no control " + std::to_string(id));
  return *it;
}

// Applies label=value (or id=value) changes in order; fails the test on a
// refusal.
inline void Set(PageDriver& driver, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes) {
  for (const auto& [label, value] : changes) {
    CStringW error;
    EXPECT_TRUE(driver.SetValue(label, value, &error))
        << WideToUtf8(label) << "=" << WideToUtf8(value) << ": " << error.GetString();
  }
}

}  // namespace kvx::test
