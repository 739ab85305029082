#include "editor/ScreensWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/EditorSession.h"
#include "view/RasterImage.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// A screen's picture, enlarged by the window's zoom pixel for pixel.
class ScreenPicture : public QWidget {
public:
    explicit ScreenPicture(QWidget* parent) : QWidget(parent), raster_(256, 192, 0) { setFixedSize(256, 192); }
    Raster& raster() { return raster_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(rect(), WrapRaster(raster_));
    }

private:
    Raster raster_;
};

}  // namespace

struct ScreensWindow::Entry : QWidget {
    Entry(int index, std::function<void(int)>& select, QWidget* parent) : QWidget(parent), index_(index), select_(select) {
        setObjectName(QStringLiteral("Ecran%1").arg(index));
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(2);
        picture = new ScreenPicture(this);
        picture->setObjectName(QStringLiteral("Vignette%1").arg(index));
        name = new QLabel(this);
        name->setObjectName(QStringLiteral("NomEcran%1").arg(index));
        layout->addWidget(picture);
        layout->addWidget(name);
    }
    void mousePressEvent(QMouseEvent* event) override {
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
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll_);
    layout_ = new QVBoxLayout(list_);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->addStretch(1);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_);
    // The pictures are drawn only once they come into view.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScreensWindow::refresh);
    resize(QSize(300, 480) * ZoomOf(parent));
}

QWidget* ScreensWindow::entry(int index) const { return entries_[std::size_t(index)]; }

void ScreensWindow::rebuild() {
    while (int(entries_.size()) > session_.ScreenCount()) {
        delete entries_.back();
        entries_.pop_back();
    }
    while (int(entries_.size()) < session_.ScreenCount()) {
        auto* entry = new Entry(int(entries_.size()), select_, list_);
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
    const QRect shown(scroll_->widget()->mapFrom(scroll_->viewport(), QPoint(0, 0)), scroll_->viewport()->size());
    for (int i = 0; i < int(entries_.size()); ++i) {
        Entry* entry = entries_[std::size_t(i)];
        const QString name = QString::fromStdString(session_.ScreenNameOf(i));
        if (entry->name->text() != name) entry->name->setText(name);
        const bool current = i == session_.CurrentScreen();
        entry->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
        entry->name->setForegroundRole(current ? QPalette::HighlightedText : QPalette::WindowText);
        if (entry->geometry().intersects(shown)) {
            session_.DrawScreenPicture(i, entry->picture->raster());
            entry->picture->update();
        }
    }
}

}  // namespace tavik
