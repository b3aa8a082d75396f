// Remote file names to local paths by prefix mappings.

#include <kvxspooldata/services/RemoteFileNameHandler.h>

#include <algorithm>

// Created on the first call and shared by every caller after it.
CRemoteFileNameHandler* CRemoteFileNameHandler::GetInstance() {
  static CRemoteFileNameHandler handler;
  return &handler;
}

void CRemoteFileNameHandler::ToLocalName(CStringW& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::pair<CStringW, CStringW>* best = nullptr;
  // The longest matching prefix wins: with "//srv/" and "//srv/a/" mapped, "//srv/a/x" uses the
  // second. Comparison is exact and case-sensitive, and among prefixes of equal length the first
  // added wins.
  for (const auto& mapping : mappings_) {
    if (path.view().starts_with(mapping.first.view()) &&
        (!best || mapping.first.GetLength() > best->first.GetLength())) {
      best = &mapping;
    }
  }
  // A path that matches no prefix is left unchanged.
  if (best) path = best->second + path.Mid(best->first.GetLength());
}

bool CRemoteFileNameHandler::AddMapping(const CStringW& remotePrefix, const CStringW& localPrefix) {
  // An empty prefix would match every path, so it is refused.
  if (remotePrefix.IsEmpty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // An existing prefix gets its local prefix replaced in place, so each prefix appears at most
  // once.
  for (auto& mapping : mappings_) {
    if (mapping.first == remotePrefix) {
      mapping.second = localPrefix;
      return true;
    }
  }
  mappings_.emplace_back(remotePrefix, localPrefix);
  return true;
}

bool CRemoteFileNameHandler::RemoveMapping(const CStringW& remotePrefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = std::find_if(mappings_.begin(), mappings_.end(),
                               [&](const auto& mapping) { return mapping.first == remotePrefix; });
  if (it == mappings_.end()) return false;
  // Because AddMapping keeps prefixes unique, this removes the only entry for the prefix.
  mappings_.erase(it);
  return true;
}

void CRemoteFileNameHandler::ClearMappings() {
  std::lock_guard<std::mutex> lock(mutex_);
  mappings_.clear();
}
