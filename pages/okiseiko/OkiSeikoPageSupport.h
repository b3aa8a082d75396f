// What the OKI and Seiko pages share: the print direction as a radio index
// and as the journal's word, and flags that are written back only when
// switched.
#pragma once

namespace kvx::okiseiko {

// The radio index of a stored direction flag: 0 unidirectional, 1
// bidirectional (any nonzero flag).
inline int DirectionIndex(int bidirectional) { return bidirectional ? 1 : 0; }

inline const wchar_t* DirectionName(int index) { return index ? L"Bidirectional" : L"Unidirectional"; }

// Writes a flag back only when it was switched (compared as 0 or nonzero),
// so that an OK without changes leaves the stored value as it is.
inline void StoreFlag(int& stored, int edited) {
  if ((stored != 0) != (edited != 0)) stored = edited;
}

}  // namespace kvx::okiseiko
