// Settings pages in tests: an object's pages opened through the headless
// driver, a control found by id, and changes applied by label.
#pragma once

#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/platform/CString.h>

#include <initializer_list>
#include <memory>
#include <utility>

class CStrOb;

namespace kvx::test {

// Every page of object in language; a page that cannot be opened fails the
// test (and gives null).
std::unique_ptr<PageDriver> OpenPages(CStrOb& object, const CStringW& language = L"en-US");

// The control with this id; throws std::runtime_error when there is none.
const PageControlInfo& Control(const PageInfo& page, int id);

// Applies label=value changes in order; each refusal fails the test.
void Set(PageDriver& driver, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> changes);

// Presses OK; a refusal fails the test.
void PressOk(PageDriver& driver);

}  // namespace kvx::test
