// SPDX-License-Identifier: MIT
// The call records in Qt Test: as data columns, and printed readably when a
// comparison of whole calls fails. Bytes outside printable ASCII are written
// \xNN, so a wrong code-page byte shows as such.
#pragma once

#include <QMetaType>
#include <string>
#include <vector>

#include "Calls.h"

Q_DECLARE_METATYPE(TAppelDLG)
Q_DECLARE_METATYPE(TAppelBOX)

// A string or line list in the same notation: "abc\xE9", {"a", "b"}.
std::string printable(const std::string& bytes);
std::string printable(const std::vector<std::string>& lines);

// Qt Test's toString for the records, found by argument-dependent lookup
// (the records live in the global namespace), whatever the include order.
char* toString(const TAppelDLG& call);
char* toString(const TAppelBOX& call);
