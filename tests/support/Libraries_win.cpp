// SPDX-License-Identifier: MIT
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <QFileInfo>
#include <vector>

#include "Libraries.h"

// Asks Windows for the process's module handles, then for each one's path, and keeps the file
// names. A failed enumeration gives an empty list.
QStringList loadedLibraries() {
  const HANDLE process = GetCurrentProcess();
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  for (;;) {
    // Sizes are in bytes: 256 handles of 8 bytes make 2048. If 2400 are needed, the vector grows
    // to 300 and the call is repeated.
    const DWORD room = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!EnumProcessModules(process, modules.data(), room, &needed)) return {};
    if (needed <= room) break;
    modules.resize(needed / sizeof(HMODULE));
  }
  // Drops the unused null handles, each of which would name the program itself.
  modules.resize(needed / sizeof(HMODULE));
  QStringList names;
  for (const HMODULE module : modules) {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(module, path, DWORD(std::size(path)));
    if (length == 0) continue;
    const QString name =
        QFileInfo(QString::fromWCharArray(path, int(length)).replace(u'\\', u'/')).fileName();
    if (!names.contains(name)) names << name;
  }
  return names;
}
