// SPDX-License-Identifier: MIT
// What a user does with the keyboard and the mouse, as the tests do it.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Each character as a keyboard would send it, those beyond the basic plane whole.
void typeText(QWidget* widget, const QString& text);

// A click on a radio button's or check box's indicator: they react to clicks
// on their indicator and caption only.
void clickIndicator(QAbstractButton* button);

// Shows the window and waits until it is the active one.
void showActive(QWidget* window);
