// SPDX-License-Identifier: MIT
// A control that paints a named pattern over the area it covers; it sits
// under a page's other controls, and labels show it through.
#pragma once

#include <QString>
#include <QWidget>

class TDCFormFill : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString pattern READ pattern WRITE setPattern)

 public:
  explicit TDCFormFill(QWidget* parent = nullptr);

  // "Pittsburg": raised 30 x 30 squares each carrying an embossed stud.
  // Any other name paints the plain face colour.
  QString pattern() const { return pattern_; }
  void setPattern(const QString& name);

  static constexpr int TileSize = 30;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString pattern_;
};
