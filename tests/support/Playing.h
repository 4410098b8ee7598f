// SPDX-License-Identifier: MIT
// A wait for what an animated picture must not do (move on while stopped),
// tied to the picture's own pace rather than to a fixed time.
#pragma once

#include <QString>

// Plays the picture from its start on a movie of its own and returns once
// that movie has moved on `frames` frames (false if it has not within five
// seconds): by then a control playing the same picture would have moved too.
bool waitWhileAnotherPlays(const QString& fileName, int frames);
