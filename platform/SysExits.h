// SPDX-License-Identifier: MIT
// The exit statuses of the command line, the same numbers on every system.
// Windows has no <sysexits.h>; there they are given here.
#pragma once

#if __has_include(<sysexits.h>)
#include <sysexits.h>
#else
#define EX_OK 0
#define EX_USAGE 64
#define EX_DATAERR 65
#define EX_NOINPUT 66
#define EX_SOFTWARE 70
#define EX_OSERR 71
#define EX_CANTCREAT 73
#define EX_IOERR 74
#endif
