// SPDX-License-Identifier: MIT
// Qt's own file dialog, which the program shows on every system (its
// French labels are the program's): the sizes and dates of its detail view
// in the program's French, where Qt gives them in the system's language
// (English under Wine, or with LANG=C), and its columns as wide as what
// they show, where Qt sizes them for "128.88 GB" and "10/29/81 02:02PM",
// which cut "468 octets" and a French date.
#pragma once

class QFileDialog;

// Call once the dialog's options are set (it must be Qt's own dialog:
// QFileDialog::DontUseNativeDialog), before it is first shown.
void fitFileDialog(QFileDialog& dialog);
