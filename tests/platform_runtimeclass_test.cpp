// The run-time class registry: creation by class name and class ancestry.
#include <gtest/gtest.h>
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/Object.h>

#include <algorithm>
#include <memory>

// Test classes live outside the anonymous namespace: their run-time class
// members are referenced only through the registry.
class CRegistryTestBase : public CObject {
  // DECLARE_DYNAMIC gives ancestry but no creation. The tests expect FromName not to find this
  // class and CreateObject to return null for it.
  DECLARE_DYNAMIC(CRegistryTestBase)
};

class CRegistryTestItem : public CRegistryTestBase {
  // DECLARE_SERIAL makes the class creatable by name. The default of 17 in m_nValue shows that the
  // created object was default-constructed.
  DECLARE_SERIAL(CRegistryTestItem)

 public:
  int m_nValue = 17;
};

class CRegistryTestOther : public CObject {
  DECLARE_SERIAL(CRegistryTestOther)
};

// The ordering test expects CRegistryTestItem to be registered ahead of CRegistryTestOther,
// following the order of these definitions.
IMPLEMENT_DYNAMIC(CRegistryTestBase, CObject)
IMPLEMENT_SERIAL(CRegistryTestItem, CRegistryTestBase, 1)
IMPLEMENT_SERIAL(CRegistryTestOther, CObject, 1)

namespace {

// Lookup needs the exact, case-sensitive full name, and narrow and wide names find the same entry.
// Prefixes, unknown names, empty names and null all give null.
TEST(RuntimeClassTest, FindsRegisteredClassByExactNameAndCreatesIt) {
  CRuntimeClass* found = CRuntimeClass::FromName("CRegistryTestItem");
  ASSERT_EQ(found, RUNTIME_CLASS(CRegistryTestItem));
  EXPECT_EQ(CRuntimeClass::FromName(L"CRegistryTestItem"), found);
  std::unique_ptr<CObject> object(found->CreateObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetRuntimeClass(), found);
  EXPECT_EQ(static_cast<CRegistryTestItem*>(object.get())->m_nValue, 17);

  EXPECT_EQ(CRuntimeClass::FromName("cregistrytestitem"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CRegistryTestIte"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(static_cast<const char*>(nullptr)), nullptr);
  // Abstract classes are not registered and cannot be created.
  EXPECT_EQ(CRuntimeClass::FromName("CRegistryTestBase"), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CRegistryTestBase)->CreateObject(), nullptr);
}

// Calling AfxClassInit again with a registered class, or with null, must leave the registry list
// exactly as it was.
TEST(RuntimeClassTest, RegistrationIsIdempotentAndOrdered) {
  const auto before = CRuntimeClass::RegisteredClasses();
  AfxClassInit(RUNTIME_CLASS(CRegistryTestItem));
  AfxClassInit(nullptr);
  EXPECT_EQ(CRuntimeClass::RegisteredClasses(), before);
  const auto item = std::find(before.begin(), before.end(), RUNTIME_CLASS(CRegistryTestItem));
  const auto other = std::find(before.begin(), before.end(), RUNTIME_CLASS(CRegistryTestOther));
  ASSERT_NE(item, before.end());
  ASSERT_NE(other, before.end());
  EXPECT_LT(item, other);  // same file: registered in the order of definition
}

// IsDerivedFrom counts a class as derived from itself and walks up its bases to CObject. It never
// walks down, and null gives false.
TEST(RuntimeClassTest, AncestryFollowsBaseClasses) {
  const CRuntimeClass* item = RUNTIME_CLASS(CRegistryTestItem);
  EXPECT_TRUE(item->IsDerivedFrom(item));
  EXPECT_TRUE(item->IsDerivedFrom(RUNTIME_CLASS(CRegistryTestBase)));
  EXPECT_TRUE(item->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(item->IsDerivedFrom(RUNTIME_CLASS(CRegistryTestOther)));
  EXPECT_FALSE(RUNTIME_CLASS(CRegistryTestBase)->IsDerivedFrom(item));
  EXPECT_FALSE(item->IsDerivedFrom(nullptr));

  CRegistryTestItem object;
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CRegistryTestBase)));
  EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CRegistryTestOther)));
  EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CRegistryTestItem");
}

}  // namespace
