// Checks that a resource folder holds every text in all twelve languages.
// English is the reference: the string table built into the library and the
// dialogs in dialogs/en-US. Every other language must have
// - strings/<tag>.json with every string ID of the table and nothing else;
// - dialogs/<tag>/<id>.json for every English dialog and no other, each with
//   the same controls in the same order: the same ids, kinds, labelling and
//   buddy controls, combo item counts and radio buttons;
// - dialogs/<tag>/messages.json with every message of the pages;
// and each of its texts must have the placeholders of the English text
// (kvx::TextPlaceholders) and not be empty where the English one is not.
// Each problem is one line naming the language, the place and what is
// wrong, such as
//   fr-FR: string 20748: placeholders "%s \n %s" differ from English "\n %s \n %s \n \n \n %s %s \n"
//   ja-JP: dialog 20753: control 1046: 4 items, English has 5
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvxtest {

std::vector<std::string> CheckResourceCompleteness(const std::filesystem::path& folder);

}  // namespace kvxtest
