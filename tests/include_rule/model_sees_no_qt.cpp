// SPDX-License-Identifier: MIT
// Qt, which the model does not link.
#include <QString>
