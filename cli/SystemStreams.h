// SPDX-License-Identifier: MIT
// The process's own standard streams for runGenerator.
#pragma once

#include "Command.h"

// Call first thing in main, before anything opens a descriptor: a stream
// closed when the program starts is noted, and its descriptor taken by
// /dev/null so that nothing opened later (Qt's own descriptors) takes its
// number and is read or written as if it were the stream.
GeneratorStreams systemStreams();
