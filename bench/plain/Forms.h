#pragma once
#include <QWidget>
using TTabSheet = QWidget;
