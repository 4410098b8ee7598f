// SPDX-License-Identifier: MIT
// Opening the preview of a large message: from the call to the dialog shown
// and painted once, then closed. The message as the composing page hands it
// over (short lines), as one long paragraph, and from the "Visionner" click
// itself, which reads Memo1 first. "peak_MB" is the process's peak resident
// size so far: run one size alone to read its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <string>

#include "Calls.h"
#include "Dialogs.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Preview.h"

namespace {

// Lines of about the width Memo1 displays, each different.
std::vector<std::string> linesOf(std::int64_t bytes) {
  std::vector<std::string> lines;
  std::int64_t total = 0;
  for (int i = 0; total < bytes; ++i) {
    std::string line = "Ligne " + std::to_string(i) + " d'un long message \u00E0 voir en entier";
    total += static_cast<std::int64_t>(line.size()) + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

double peakMegabytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// Closes the dialog once it is up and has been painted.
void closeWhenShown() {
  QTimer::singleShot(0, [] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal) return closeWhenShown();
    modal->repaint();
    modal->done(0);
  });
}

void finish(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["peak_MB"] = peakMegabytes();
}

void OpenPreview(benchmark::State& state) {
  TAppelDLG call = initialCallDLG();
  call.Lignes = linesOf(state.range(0));
  for (auto _ : state) {
    closeWhenShown();
    VisionnerDLG(call);
  }
  finish(state);
}

void OpenPreviewOneParagraph(benchmark::State& state) {
  QString text;
  while (text.size() < state.range(0)) text += QStringLiteral("un long paragraphe sans fin ");
  for (auto _ : state) {
    closeWhenShown();
    MessageDlg(text, mtInformation, mbSet({mbOK}), 0);
  }
  finish(state);
}

// The whole press of "Visionner": Memo1's displayed lines read at its real
// width (filled afresh, as after a paste), then the dialog.
void VoirDLGClick(benchmark::State& state) {
  TFormGenerale form;
  form.show();
  QApplication::processEvents();
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  QStringList lines;
  for (const std::string& l : linesOf(state.range(0))) lines << QString::fromLatin1(l);
  const QString text = lines.join('\n');
  for (auto _ : state) {
    state.PauseTiming();
    memo->setPlainText(text);
    state.ResumeTiming();
    closeWhenShown();
    form.VoirDLGClick();
  }
  finish(state);
}

BENCHMARK(OpenPreview)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPreviewOneParagraph)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VoirDLGClick)->Arg(64 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName("DialogCrafter");
  mapWindowsFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
