// The application's style: the desktop's own, with one change at start-up.
#pragma once

// Wraps the style Qt chose (the desktop's, or -style / QT_STYLE_OVERRIDE) so
// that the tool bar and menu bar extension icons are read when first drawn:
// every menu bar makes its hidden extension button and, with it, reads three
// pictures through Qt's image plugins (a twentieth of start-up), though it
// shows the button only when the menus do not fit. Everything else, drawing
// included, is the wrapped style's. Call once, before any widget is made.
void useStyleWithDeferredIcons();
