// SPDX-License-Identifier: MIT
// A Widgets-side header of platform/, which the command line does not link.
#include "Dialogs.h"
