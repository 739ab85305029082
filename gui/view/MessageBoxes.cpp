/*
 * Shows the message boxes through one helper, Ask, which runs a modal box and returns the button
 * that ended it; the other functions choose the buttons and translate the result.
 */
#include "view/MessageBoxes.h"

#include <QMessageBox>

namespace tavik {

namespace {

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, const QString& title,
                                QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace

void ShowWarning(QWidget* parent, const QString& text, const QString& title) { Ask(parent, text, title, QMessageBox::Ok); }

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    // Every result other than Yes gives false, so a caller goes ahead only on an explicit Yes.
    return Ask(parent, text, title, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer AskYesNoCancel(QWidget* parent, const QString& text, const QString& title) {
    switch (Ask(parent, text, title, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

}  // namespace tavik
