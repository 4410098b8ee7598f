// SPDX-License-Identifier: MIT
// The command line's layers: the model and the Qt Core part of platform/.
#include "Calls.h"
#include "CodePage.h"
#include "TextFile.h"

int probe() { return static_cast<int>(initialCallDLG().Lignes.size() + fromCp1252("").size()); }
