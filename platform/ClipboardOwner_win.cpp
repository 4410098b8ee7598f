// SPDX-License-Identifier: MIT
// Windows: a program that promised text is asked to render it when the text
// is read, and GetClipboardData waits for it without end. A message that
// needs no work tells first whether it still answers.
#include <QGuiApplication>

#include "TextFields.h"
// After our header: the system's macros would rename Qt's declarations.
#include <windows.h>

bool clipboardOwnerAnswers(const QMimeData* source) {
  if (source != QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) return true;
  const HWND owner = GetClipboardOwner();
  if (!owner) return true;
  DWORD process = 0;
  GetWindowThreadProcessId(owner, &process);
  if (process == GetCurrentProcessId()) return true;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &answer) !=
         0;
}
