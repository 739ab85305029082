#pragma once
// The program's message boxes: modal, without icon, with OK alone, with Yes
// and No, or with Yes, No and Cancel.

#include <QString>

class QWidget;

namespace tavik {

inline const QString kWarningTitle = QStringLiteral("Warning");

// A message with one OK button.
void ShowWarning(QWidget* parent, const QString& text, const QString& title = kWarningTitle);

// A question with Yes and No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title = kWarningTitle);

// A question with Yes, No and Cancel; Escape and the box's close control
// answer Cancel.
enum class Answer { Yes, No, Cancel };
Answer AskYesNoCancel(QWidget* parent, const QString& text, const QString& title = kWarningTitle);

}  // namespace tavik
