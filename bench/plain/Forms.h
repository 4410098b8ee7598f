// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>
using TTabSheet = QWidget;
