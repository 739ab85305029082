#pragma once
// The Screens window: every screen of the document by name with its picture
// at 1x, drawn with the current characters; a click on one makes it current.
// Non-modal; it shows what the session holds each time the main window asks.

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavik {

class EditorSession;

class ScreensWindow : public QDialog {
    Q_OBJECT
public:
    // select: called with the index of a screen clicked.
    ScreensWindow(const EditorSession& session, std::function<void(int)> select, QWidget* parent);

    // Names, pictures and the current screen again; a picture is drawn when
    // it is painted, so only those in view are drawn.
    void refresh();
    // The window's size at the main window's zoom.
    void fitToZoom();
    int entryCount() const { return int(entries_.size()); }
    // Entry index's picture and name widgets (tests).
    QWidget* entry(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Entry;
    void rebuild();

    const EditorSession& session_;
    std::function<void(int)> select_;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<Entry*> entries_;
    int shownCurrent_ = -1;  // the current screen last brought into view
};

}  // namespace tavik
