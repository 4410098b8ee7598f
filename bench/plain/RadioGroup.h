// SPDX-License-Identifier: MIT
#pragma once
#include <QGroupBox>
// Starts empty; QRadioButtons given it as parent exclude one another by default.
class TRadioGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
};
