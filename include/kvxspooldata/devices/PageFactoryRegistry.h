// The settings pages of stream objects, found by the object's class name and
// the page's index. Pages sit a layer above the stream objects: an object
// never includes a page header, it asks this registry for a page of its own
// class (CStrOb::CreatePropertyPage).
//
// Each page file registers its factory before main runs
// (IMPLEMENT_PAGE_FACTORY in <kvxspooldata/pages/PageFactory.h>) and is
// listed in pages/PageFactories.inc, which EnsurePageFactoriesLinked refers
// to, so that a static link cannot drop a page whose object file nothing else
// refers to.
#pragma once

#include <vector>

class CStrOb;
class COVUIPropertyPage;

namespace kvx {

// Makes a page bound to object, or returns null when object is not of the
// class the page edits.
using PageFactoryFunction = COVUIPropertyPage* (*)(CStrOb& object);

struct PageFactoryEntry {
  const char* className;  // the stream-object class, as its run-time class names it
  int index;              // the page's index among the object's pages
  PageFactoryFunction create;
};

// Adds a factory. A second registration of the same entry does nothing; a
// different factory for a (class, index) that already has one is refused
// and logged. Returns whether the entry is registered afterwards.
bool RegisterPageFactory(const PageFactoryEntry& entry);

// The registered factory for className and index, or null.
PageFactoryFunction FindPageFactory(const char* className, int index);

// A new page bound to object, for its class and index; the caller owns it.
// Null when no page is registered, the factory refuses the object, or memory
// runs out.
COVUIPropertyPage* CreateRegisteredPage(CStrOb& object, int index);

// Registers every listed page factory. Called before a factory is looked up.
void EnsurePageFactoriesLinked();

// The listed page factories, in list order.
const std::vector<const PageFactoryEntry*>& PageFactories();

}  // namespace kvx
