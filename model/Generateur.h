// Turns a call description into the Object Pascal source of the call, in the
// chosen output form: 1, 6 or 15 lines of Windows-1252 text without line ends.
#pragma once

#include <string>
#include <vector>

#include "Appel.h"

std::vector<std::string> GenererSourceDLG(const TAppelDLG& Appel);
std::vector<std::string> GenererSourceBOX(const TAppelBOX& Appel);

// Limits older Delphi compilers impose on the text we write.
inline constexpr std::size_t LongueurMaxLigne = 1023;
inline constexpr std::size_t LongueurMaxLitteral = 255;  // characters between the quotes
