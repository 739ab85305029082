#pragma once
// Calls back whenever the last open modal window of the program has closed:
// a dialog or message box returning hands the activity back to the main
// window, and some window systems send the main window no activation then.

#include <QObject>
#include <functional>

namespace tavik {

class ModalReturnWatcher : public QObject {
public:
    // Watches every window of the application for as long as parent lives.
    ModalReturnWatcher(QObject* parent, std::function<void()> onReturn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onReturn_;
};

}  // namespace tavik
