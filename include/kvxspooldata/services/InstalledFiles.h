// Files installed with the RIP (media files, device resources), named by a
// path relative to the installation root.
//
// The root is the one set with kvx::SetInstallationRoot, else the
// environment variable KVX_INSTALL_ROOT, else the resource folder the library
// was built to be installed in.
//
// A relative name comes from stored settings, so it is confined to the root:
// '\' counts as a separator like '/', "." and empty components are dropped
// and ".." removes the component before it. The name is refused (the result
// is empty and an error is logged) when it is absolute ("/x", "\x", "C:x"),
// when a ".." would climb above the root, when nothing is left after
// normalisation, or when it holds a zero character. The check is lexical
// only: symbolic links below the root are followed as they are, which is
// fine because only the installer writes below the root.
#pragma once

#include <kvxspooldata/platform/CString.h>

// The full path of relative below the installation root, or empty when the
// name is refused.
CStringW BuildInstalledFilesPathName(const wchar_t* relative);
// The same for a string that may hold an embedded zero character (refused).
CStringW BuildInstalledFilesPathName(const CStringW& relative);

namespace kvx {

// Sets the installation root; an empty root restores the default.
void SetInstallationRoot(const CStringW& root);
// The installation root in use.
CStringW InstallationRoot();

}  // namespace kvx
