// SPDX-License-Identifier: MIT
// The program started by an editor: on its selection, given through
// standard input (--filter), or on a unit on disk at a line (--edit). The
// window works as ever; "Insérer" in the source window puts the call in the
// editor's text and ends the program with 0. Any other way out gives the
// text back untouched and ends it with 1.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <variant>

#include "Fiche_Generale.h"

struct StandardStreams;

// An editor's text as the window opened on it.
struct EditorText {
  std::string bytes;     // as the editor gave them: the selection, or the unit as read
  OpenedSource opened;   // what the window made of them
  std::size_t line = 0;  // the unit's line (from 1); 0 for a selection
};

// What goes in place of the editor's text (pure): the selection, or the
// whole unit, with the call built: the call read rewritten in place (the
// user's code around kept), else the generated source in place of the
// selection or as lines of their own at the unit's line; in the text's own
// encoding, byte-order mark and line ends. Or why not, in French.
std::variant<std::string, QString> insertionBytes(const EditorText& text, const BuiltCall& built);

// The compiler whose form of the source the text's code page can hold
// whatever the menu says: Delphi's for a Windows-1252 text.
std::optional<Target> targetDemandedBy(const OpenedSource& opened);

// Sets up the windows (FormGenerale made, not yet shown) for a selection
// read from standard input, whose result goes to `output`: the selection
// is given back on any way out but "Insérer", a stop signal included.
void startFilterSession(std::string selection, const StandardStreams& output);

// The same for the unit `name` (as commandLineArguments gives it) at a line
// and column (from 1); "Insérer" writes the unit again through the
// text-file writer, unless it changed on disk since it was read.
void startEditSession(const std::string& name, std::size_t line, std::size_t column);

// The program's exit status once the windows are closed: 0 once "Insérer"
// wrote, 74 if writing to standard output failed, else 1, the selection
// then written back.
int finishEditorSession();
