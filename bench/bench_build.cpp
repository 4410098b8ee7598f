// SPDX-License-Identifier: MIT
// The "Construire" path for a large message, step by step: reading the lines
// Memo1 displays (LireAppelDLG, at the field's real width in the shown
// window), generating the source, filling MCopyDLG; beside them the time Qt
// takes to lay the same text out once in a plain QPlainTextEdit of the same
// width and font. Each step should grow linearly with the text.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <memory>
#include <random>

#include "CodePageEdits.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "copyDLG.h"

namespace {

// A message as users write them: short lines, long paragraphs the field
// wraps, a few empty lines, apostrophes and accented letters.
QString messageOf(qsizetype characters) {
  static const char* const sentences[] = {
      "Le fichier n'a pas pu être enregistré.",
      "Vérifiez que le disque n'est pas plein et que vous avez le droit d'y écrire.",
      "L'opération sera reprise dès que la connexion au serveur sera rétablie.",
      "Voulez-vous conserver les modifications apportées à ce document avant de le fermer ?",
      "Cette action est définitive : les œuvres supprimées ne pourront pas être récupérées.",
      "Aujourd'hui, l'été commence à l'heure prévue par le calendrier.",
      "La façade du château sera fermée au public jusqu'à nouvel ordre.",
      "Merci de patienter pendant la mise à jour de la base de données.",
  };
  static const char* const shortLines[] = {
      "Attention !", "Erreur de lecture.",     "Opération terminée.",
      "Continuer ?", "L'écran va s'éteindre.", "Déjà fait.",
  };
  std::mt19937 random(7);  // the same text on every run
  auto anyOf = [&](auto& table) { return QString::fromUtf8(table[random() % std::size(table)]); };
  QString text;
  text.reserve(characters + 1024);
  while (text.size() < characters) {
    if (!text.isEmpty()) text += '\n';
    const unsigned kind = random() % 10;
    if (kind < 4) {
      text += anyOf(shortLines);
    } else if (kind < 9) {
      const unsigned count = 2 + random() % 7;  // about 150 to 700 characters
      for (unsigned i = 0; i < count; ++i) text += (i ? " " : "") + anyOf(sentences);
    }  // else an empty line
  }
  text.truncate(characters);
  return text;
}

// The windows as the program has them, shown on the offscreen platform.
struct Windows {
  TFormGenerale form;
  TClipboardDLG copy{&form};
  CodePageMemo* memo = form.findChild<CodePageMemo*>("Memo1");
  QPlainTextEdit* copyField = copy.findChild<QPlainTextEdit*>("MCopyDLG");

  Windows() {
    form.show();
    QApplication::processEvents();  // the window fits itself once shown
  }
};

// Made in main, after the application and before the benchmarks run.
std::unique_ptr<Windows> theWindows;
Windows& windows() { return *theWindows; }

// Puts the text in Memo1 afresh, so that no block is laid out yet, as after
// a paste.
void fillMemo(const QString& text) { windows().memo->setPlainText(text); }

void setUp(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void ReadDisplayedLines(benchmark::State& state) {
  const QString text = messageOf(state.range(0));
  std::size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillMemo(text);
    state.ResumeTiming();
    lines = windows().form.LireAppelDLG().Lignes.size();
  }
  setUp(state);
  state.counters["lines"] = static_cast<double>(lines);
}

void Generate(benchmark::State& state) {
  fillMemo(messageOf(state.range(0)));
  const TAppelDLG call = windows().form.LireAppelDLG();
  std::size_t lines = 0;
  for (auto _ : state) lines = GenererSourceDLG(call).size();
  setUp(state);
  state.counters["lines"] = static_cast<double>(lines);
}

void FillCopyField(benchmark::State& state) {
  fillMemo(messageOf(state.range(0)));
  const GeneratedSource source = GenererSourceDLG(windows().form.LireAppelDLG());
  for (auto _ : state) windows().copy.setLines(source);
  setUp(state);
}

// The three steps in a row, as one press of "Construire" runs them before
// the window opens.
void WholePath(benchmark::State& state) {
  const QString text = messageOf(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fillMemo(text);
    state.ResumeTiming();
    windows().copy.setLines(GenererSourceDLG(windows().form.LireAppelDLG()));
  }
  setUp(state);
}

// Qt alone: a plain field of Memo1's font and size lays out every block once.
void QtLayout(benchmark::State& state) {
  const QString text = messageOf(state.range(0));
  const CodePageMemo* memo = windows().memo;
  QPlainTextEdit qtField;
  qtField.setFont(memo->font());
  qtField.setFrameStyle(memo->frameStyle());
  qtField.setVerticalScrollBarPolicy(memo->verticalScrollBarPolicy());
  qtField.setHorizontalScrollBarPolicy(memo->horizontalScrollBarPolicy());
  qtField.setLineWrapMode(memo->lineWrapMode());
  qtField.resize(memo->size());
  qtField.show();
  QApplication::processEvents();
  if (qtField.viewport()->width() != memo->viewport()->width()) {
    state.SkipWithError("the plain field is not as wide as Memo1");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    qtField.setPlainText(text);
    state.ResumeTiming();
    QAbstractTextDocumentLayout* layout = qtField.document()->documentLayout();
    for (QTextBlock block = qtField.document()->begin(); block.isValid(); block = block.next())
      benchmark::DoNotOptimize(layout->blockBoundingRect(block));
  }
  setUp(state);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
  b->Complexity();  // the fit picks the order that matches best
}

BENCHMARK(ReadDisplayedLines)->Apply(sizes);
BENCHMARK(Generate)->Apply(sizes);
BENCHMARK(FillCopyField)->Apply(sizes);
BENCHMARK(WholePath)->Apply(sizes);
BENCHMARK(QtLayout)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  mapWindowsFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  theWindows = std::make_unique<Windows>();
  const CodePageMemo* memo = theWindows->memo;
  benchmark::AddCustomContext("Memo1", QStringLiteral("%1 px wide, %2 %3 px")
                                           .arg(memo->viewport()->width())
                                           .arg(memo->font().family())
                                           .arg(memo->font().pixelSize())
                                           .toStdString());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theWindows.reset();  // the windows go before the application
  return 0;
}
