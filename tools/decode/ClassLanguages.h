// The command language of each stream-object class's bytes.
#pragma once

#include "CommandLanguage.h"

#include <string_view>

namespace kvx::decode {

// The language in which objects of the class talk to the printer; null for
// a class whose bytes come from a device description in any language (they
// are recognised from the bytes) and for a class this table does not know.
const CommandLanguage* LanguageOfClass(std::string_view className);

}  // namespace kvx::decode
