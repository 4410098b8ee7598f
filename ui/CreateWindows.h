// SPDX-License-Identifier: MIT
// The program's three windows, created in the order start-up needs: the main
// window first, then the about box and the generated-source window, which it
// owns (the program makes those two on first use). Shared by the program,
// its picture-making tool and its tests.
#pragma once

#include <QString>
#include <string>
#include <variant>

struct StandardStreams;
struct SourceOrigin;
class TAboutBox;
class TClipboardDLG;

// What start-up does once the application exists and before any window: the
// application's name (the title of dialogs that name none; no display name,
// which the window manager would add to each window's title), Qt's own texts
// in French, the fonts the windows name and the style. Shared so that what
// measures start-up, and what takes the README's pictures, do exactly what
// the program does.
void prepareApplication();

// Sets FormGenerale, AboutBox and ClipboardDLG; deleting FormGenerale frees all three.
void createWindows();

// What the program itself does: sets FormGenerale alone, with the windows'
// icon as its own. The about box and the generated-source window are made
// when the main window first opens them (aboutBox, clipboardDLG), so that
// start-up does not make two windows the user may never open.
void createMainWindow();

// Gives the main window's icon to the application, so that every other
// window has it, Qt's own dialogs included. The program calls it once the
// main window is shown: before, Qt would send the main window's icon to the
// window manager twice (createWindows calls it at once).
void iconOtherWindows();

// AboutBox and ClipboardDLG, made first if they are not yet, as
// createWindows makes them: in the windows' font, owned by FormGenerale.
TAboutBox* aboutBox();
TClipboardDLG* clipboardDLG();

// Opens the main window on the source the command line names (see
// TFormGenerale::openSource): a file, its name as commandLineArguments
// gives it (the bytes given on POSIX systems, UTF-8 on Windows), or
// standard input, read to its end. What cannot be read is told in the
// window once it is up, with the system's reason.
void openOnFile(const std::string& name);

// A file, named as commandLineArguments gives it, as the notices name it;
// its bytes, up to MaxSourceBytes, or why they cannot be read (French).
SourceOrigin fileOrigin(const std::string& name);
std::variant<std::string, QString> readSourceFile(const std::string& name);
void openOnInput(const StandardStreams& input);
