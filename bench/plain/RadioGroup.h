#pragma once
#include <QGroupBox>
class TRadioGroup : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
};
