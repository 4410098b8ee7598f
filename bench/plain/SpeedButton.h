// SPDX-License-Identifier: MIT
#pragma once
#include <QToolButton>
// Behaves as QToolButton; the using-declaration is needed because constructors are not inherited
// by default.
class TSpeedButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
};
