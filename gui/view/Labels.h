#pragma once
// A caption of a fixed-layout dialog: a label with its object name, at its
// place.

#include <QLabel>
#include <QRect>
#include <QString>

namespace tavik {

inline QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

}  // namespace tavik
