// The list of every concrete stream-object class of the library.
#pragma once

#include <kvxspooldata/platform/Object.h>

#include <vector>

namespace kvx {

// Registers every listed class (they normally are already, from their static
// registrars) and, by referring to each one, keeps a static link from
// dropping any of them. Called before a class is looked up by name.
void EnsureStreamObjectClassesLinked();

// The listed classes, in list order.
const std::vector<CRuntimeClass*>& StreamObjectClasses();

}  // namespace kvx
