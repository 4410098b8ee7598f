// SPDX-License-Identifier: MIT
// dialogcrafter-gen: the generator of DialogCrafter from the command line, for
// editors and scripts. Qt Core only: it runs where there is no display.
#include <QCoreApplication>
#include <string>
#include <vector>

#include "Command.h"
#include "Console.h"
#include "QtFrench.h"
#include "RunningCopy.h"

int main(int argc, char* argv[]) {
  markRunningCopy();
  // Before Qt opens descriptors of its own.
  const GeneratorStreams streams = standardStreams();
  const std::vector<std::string> args = commandLineArguments(argc, argv);
  // The application object only carries Qt's French texts (the reasons a
  // file cannot be written); it never sees the arguments.
  int qtArgc = 1;
  QCoreApplication application(qtArgc, argv);
  useFrenchQtTexts();
  return runGenerator(args, streams);
}
