// SPDX-License-Identifier: MIT
// The application's style: the desktop's own, with two changes at start-up.
#pragma once

// Wraps the style Qt chose (the desktop's, or -style / QT_STYLE_OVERRIDE) so
// that the tool bar and menu bar extension icons are read when first drawn:
// every menu bar makes its hidden extension button and, with it, reads three
// pictures through Qt's image plugins (a twentieth of start-up), though it
// shows the button only when the menus do not fit. On Fusion, the group
// boxes' frame picture is read without asking Qt's image plugins, which
// would load them all (Qt Svg among them) at the first paint. Everything
// else, drawing included, is the wrapped style's, and so are the pixels.
// Call once, before any widget is made.
void useStyleWithDeferredIcons();
