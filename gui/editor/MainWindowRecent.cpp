// File > Open Recent: one item per remembered graphics file, most recent
// first, numbered for the keyboard; a disabled "(empty)" while there is none.
#include <QAction>
#include <QMenu>

#include "editor/MainWindow.h"
#include "files/RecentFiles.h"

namespace tavik {

void MainWindow::buildRecentMenu(QMenu* file) {
    recent_ = file->addMenu(QStringLiteral("Open &Recent"));
    recent_->setObjectName(QStringLiteral("OuvrirRecent"));
    recent_->menuAction()->setObjectName(QStringLiteral("OuvrirRecent"));
    // Another window may have changed the list since.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::updateRecentMenu);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu() {
    // The item being triggered may be the one replaced: deleted later.
    for (QAction* item : recent_->actions()) {
        recent_->removeAction(item);
        item->deleteLater();
    }
    const QStringList entries = RecentFiles();
    for (int i = 0; i < entries.size(); ++i) {
        const QString& path = entries[i];
        QString caption = path;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setObjectName(QStringLiteral("OuvrirRecent%1").arg(i + 1));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    if (entries.isEmpty()) {
        QAction* none = recent_->addAction(QStringLiteral("(empty)"));
        none->setObjectName(QStringLiteral("OuvrirRecentVide"));
        none->setEnabled(false);
    }
}

void MainWindow::rememberRecent(const QString& path) {
    RememberRecentFile(path);
    updateRecentMenu();
}

}  // namespace tavik
