// SPDX-License-Identifier: MIT
// The window systems other than Windows time out a request to a clipboard
// owner that does not answer.
#include "TextFields.h"

bool clipboardOwnerAnswers(const QMimeData*) { return true; }
