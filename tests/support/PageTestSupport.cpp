/*
 * Opens an object's settings pages through the headless driver and wraps finding controls, setting
 * values and pressing OK so that each refusal fails the test with the driver's message.
 */
#include "support/PageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kvx::test {

std::unique_ptr<PageDriver> OpenPages(CStrOb& object, const CStringW& language) {
  CStringW error;
  auto driver = PageDriver::Open(object, language, &error);
  EXPECT_NE(driver, nullptr) << error;
  return driver;
}

const PageControlInfo& Control(const PageInfo& page, int id) {
  auto it = std::find_if(page.controls.begin(), page.controls.end(),
                         [&](const PageControlInfo& c) { return c.id == id; });
  // Only a missing id throws; when ids repeat, the first matching control is returned.
  if (it == page.controls.end()) throw std::runtime_error("no control " + std::to_string(id));
  return *it;
}

void Set(PageDriver& driver, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes) {
  // Changes apply in list order, and a refusal does not stop the later ones.
  for (const auto& [label, value] : changes) {
    CStringW error;
    EXPECT_TRUE(driver.SetValue(label, value, &error)) << WideToUtf8(label) << "=" << WideToUtf8(value) << ": " << error;
  }
}

void PressOk(PageDriver& driver) {
  const PressOkResult result = driver.PressOK();
  EXPECT_TRUE(result.accepted) << result.message;
}

}  // namespace kvx::test
