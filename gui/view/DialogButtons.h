#pragma once
// OK and Cancel of a fixed-layout dialog: cmdOK at its place, the default
// button, accepting; cmdCancel 84 pixels to its right, rejecting.

#include <QDialog>
#include <QPoint>
#include <QPushButton>

namespace tavik {

inline void AddOkCancel(QDialog* dialog, QPoint okAt) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(okAt.x(), okAt.y(), 77, 23);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(okAt.x() + 84, okAt.y(), 77, 23);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace tavik
