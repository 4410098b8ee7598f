// SPDX-License-Identifier: MIT
// A Widgets-side test helper, which the tests of the model and the command
// line do not link.
#include "WindowCheck.h"
