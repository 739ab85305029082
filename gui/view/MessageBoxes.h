#pragma once
// The program's two kinds of message box: modal, without icon, with OK alone
// or with Yes and No.

#include <QString>

class QWidget;

namespace tavik {

inline const QString kWarningTitle = QStringLiteral("Warning");

// A message with one OK button.
void ShowWarning(QWidget* parent, const QString& text, const QString& title = kWarningTitle);

// A question with Yes and No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title = kWarningTitle);

}  // namespace tavik
