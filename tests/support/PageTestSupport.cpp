#include "support/PageTestSupport.h"

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/platform/StringTable.h>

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
  if (it == page.controls.end()) throw std::runtime_error("no control " + std::to_string(id));
  return *it;
}

void Set(PageDriver& driver, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes) {
  for (const auto& [label, value] : changes) {
    CStringW error;
    EXPECT_TRUE(driver.SetValue(label, value, &error)) << WideToUtf8(label) << "=" << WideToUtf8(value) << ": " << error;
  }
}

void ExpectEveryLanguageLikeEnglish(int dialogId) {
  DialogResource english;
  CStringW error;
  ASSERT_TRUE(LoadDialogResource(dialogId, L"en-US", &english, &error)) << error;
  for (const CStringW& language : ResourceLanguages()) {
    SCOPED_TRACE(testing::Message() << dialogId << " " << language);
    DialogResource translated;
    ASSERT_TRUE(LoadDialogResource(dialogId, language, &translated, &error)) << error;
    ASSERT_EQ(translated.controls.size(), english.controls.size());
    if (language != L"en-US") {
      EXPECT_NE(translated.caption, english.caption);
    }
    for (std::size_t i = 0; i < english.controls.size(); ++i) {
      const ControlResource& a = english.controls[i];
      const ControlResource& b = translated.controls[i];
      EXPECT_EQ(b.id, a.id);
      EXPECT_EQ(b.kind, a.kind);
      EXPECT_EQ(b.labelledBy, a.labelledBy);
      EXPECT_EQ(b.buddy, a.buddy);
      EXPECT_EQ(b.items.size(), a.items.size());
      EXPECT_EQ(b.buttons.size(), a.buttons.size());
    }
  }
}

}  // namespace kvx::test
