// SPDX-License-Identifier: MIT
// Turns a call description into the Object Pascal source of the call, in the
// chosen output form: 1, 6 or 15 lines of Windows-1252 text (more when a long
// message takes continuation lines), in one buffer.
#pragma once

#include <cstddef>

#include "Calls.h"
#include "GeneratedSource.h"

GeneratedSource GenererSourceDLG(const TAppelDLG& record);
GeneratedSource GenererSourceBOX(const TAppelBOX& record);

// Limits older Delphi compilers impose on the text we write.
inline constexpr std::size_t MaxLineLength = 1023;
inline constexpr std::size_t MaxLiteralLength = 255;  // characters between the quotes
