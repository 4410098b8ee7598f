// SPDX-License-Identifier: MIT
// The ways text gets into a field besides the keyboard, and drops.
#pragma once

#include <QMimeData>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// Readies a field to take a paste as a user would find it: its window shown
// and exposed, the page of the tab control that holds it current, the field
// enabled, empty and focused. False when the window is never exposed or the
// field never takes the focus.
bool readyToPaste(QWidget* field);

// The text a field shows: a masked field's with its blank positions.
QString shownText(QWidget* field);

// Puts text into a memo or a line edit one way.
using TextSetter = std::function<void(QWidget* field, const QString& text)>;

// By an assistive tool (replacing, inserting, setting the value), by the
// program (setting, inserting), by an input method and by the paste key;
// each with its name.
const std::vector<std::pair<const char*, TextSetter>>& textSetters();

// A drag that offers text as a move.
class TextDrop {
 public:
  explicit TextDrop(const QString& text) { data_.setText(text); }
  // Drops it on the field, at the end of a memo, at the start of a line
  // edit; whether the field took it (only then would the drag's source
  // delete what it moved).
  bool into(QWidget* field);

 private:
  QMimeData data_;
};
