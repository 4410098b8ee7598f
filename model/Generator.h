// Turns a call description into the Object Pascal source of the call, in the
// chosen output form: 1, 6 or 15 lines of Windows-1252 text without line ends.
#pragma once

#include <string>
#include <vector>

#include "Calls.h"

std::vector<std::string> GenererSourceDLG(const TAppelDLG& record);
std::vector<std::string> GenererSourceBOX(const TAppelBOX& record);

// Limits older Delphi compilers impose on the text we write.
inline constexpr std::size_t MaxLineLength = 1023;
inline constexpr std::size_t MaxLiteralLength = 255;  // characters between the quotes
