/*
 * Keeps one entry per screen, picture above name, in a scrolling list that follows the session.
 * refresh() does the work: it matches the number of entries to the screens, updates names and
 * highlight, and marks each picture stale, leaving the drawing to the picture's next paint. A
 * click only calls select_ with the entry's index; the highlight moves at the next refresh().
 * Entries are added and removed at the end alone, so an entry's index stays its place in the list.
 */
#include "editor/ScreensWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/EditorSession.h"
#include "view/RasterImage.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

constexpr QSize kPictureSize(256, 192);
constexpr QSize kWindowSize(300, 480);

// A screen's picture, enlarged by the window's zoom pixel for pixel: its
// layout asks for its size again whenever the zoom changes. It is drawn
// when painted, so that only the pictures in view cost anything.
class ScreenPicture : public QWidget {
public:
    ScreenPicture(const EditorSession& session, int index, QWidget* parent)
        : QWidget(parent), session_(session), index_(index), raster_(kPictureSize.width(), kPictureSize.height(), 0) {
        // Fixed both ways, the layout gives the picture exactly its size hint, 512 by 384 at zoom
        // 2, however wide the list is.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return kPictureSize * ZoomOf(this); }
    // The screen or the characters may have changed.
    void redraw() {
        // Only a mark: several calls before the next paint cost one drawing, and a picture
        // scrolled out of view costs none.
        stale_ = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Repaints without a redraw() in between, as when scrolling, reuse the raster, which stays
        // 256 by 192; drawImage scales it to the widget.
        if (stale_) session_.DrawScreenPicture(index_, raster_);
        stale_ = false;
        QPainter painter(this);
        painter.drawImage(rect(), WrapRaster(raster_));
    }

private:
    const EditorSession& session_;
    int index_;
    Raster raster_;
    bool stale_ = true;
};

}  // namespace

struct ScreensWindow::Entry : QWidget {
    Entry(const EditorSession& session, int index, std::function<void(int)>& select, QWidget* parent)
        : QWidget(parent), index_(index), select_(select) {
        setObjectName(QStringLiteral("Ecran%1").arg(index));
        // Without this the background role that refresh() sets would not be painted.
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(2);
        picture = new ScreenPicture(session, index, this);
        picture->setObjectName(QStringLiteral("Vignette%1").arg(index));
        name = new QLabel(this);
        name->setObjectName(QStringLiteral("NomEcran%1").arg(index));
        layout->addWidget(picture);
        layout->addWidget(name);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The picture and the label leave the press unhandled, so Qt passes it up to the entry.
        if (event->button() == Qt::LeftButton) select_(index_);
    }

    int index_;
    std::function<void(int)>& select_;
    ScreenPicture* picture = nullptr;
    QLabel* name = nullptr;
};

ScreensWindow::ScreensWindow(const EditorSession& session, std::function<void(int)> select, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session), select_(std::move(select)) {
    setObjectName(QStringLiteral("FenetreEcrans"));
    setWindowTitle(QStringLiteral("Screens"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ListeEcrans"));
    scroll_->setWidgetResizable(true);
    list_ = new QWidget(scroll_);
    layout_ = new QVBoxLayout(list_);
    layout_->setContentsMargins(4, 4, 4, 4);
    // Takes the spare height so that a few entries stay at the top; rebuild() counts on it being
    // the last item.
    layout_->addStretch(1);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_);
    fitToZoom();
}

void ScreensWindow::fitToZoom() {
    for (Entry* entry : entries_) entry->picture->updateGeometry();  // a size hint of the new zoom
    resize(kWindowSize * ZoomOf(parentWidget()));
}

QWidget* ScreensWindow::entry(int index) const { return entries_[std::size_t(index)]; }

void ScreensWindow::rebuild() {
    while (int(entries_.size()) > session_.ScreenCount()) {
        // Deleting an entry also takes it out of the layout and deletes its picture and label.
        delete entries_.back();
        entries_.pop_back();
    }
    while (int(entries_.size()) < session_.ScreenCount()) {
        auto* entry = new Entry(session_, int(entries_.size()), select_, list_);
        layout_->insertWidget(layout_->count() - 1, entry);  // before the stretch
        entries_.push_back(entry);
    }
    ApplyZoom(this, ZoomOf(parentWidget()));  // the new entries at the window's zoom
    layout_->activate();
}

void ScreensWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refresh();
}

void ScreensWindow::refresh() {
    if (!isVisible()) return;  // brought up to date when shown
    if (int(entries_.size()) != session_.ScreenCount()) rebuild();
    for (int i = 0; i < int(entries_.size()); ++i) {
        Entry* entry = entries_[std::size_t(i)];
        const QString name = QString::fromStdString(session_.ScreenNameOf(i));
        if (entry->name->text() != name) entry->name->setText(name);
        const bool current = i == session_.CurrentScreen();
        entry->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
        entry->name->setForegroundRole(current ? QPalette::HighlightedText : QPalette::WindowText);
        entry->picture->redraw();
    }
    // A screen made current elsewhere (a menu, an undo) comes into view.
    if (session_.CurrentScreen() != shownCurrent_) {
        // Remembered so that later refreshes with the same current screen leave the user's
        // scrolling alone.
        shownCurrent_ = session_.CurrentScreen();
        // Once the list has its new layout.
        QTimer::singleShot(0, this, [this] {
            // Read when the timer fires: the current screen may have changed again, or the list
            // shrunk, since it was set.
            if (shownCurrent_ >= 0 && shownCurrent_ < entryCount()) scroll_->ensureWidgetVisible(entry(shownCurrent_), 0, 0);
        });
    }
}

}  // namespace tavik
