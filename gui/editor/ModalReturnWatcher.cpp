#include "editor/ModalReturnWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tavik {

ModalReturnWatcher::ModalReturnWatcher(QObject* parent, std::function<void()> onReturn)
    : QObject(parent), onReturn_(std::move(onReturn)) {
    qApp->installEventFilter(this);
}

bool ModalReturnWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        // Once the hiding is over; a modal window opened right after it (the
        // next step of a command) is still in charge then, and the callback waits.
        if (widget->isWindow() && widget->isModal())
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activeModalWidget()) onReturn_();
            });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavik
