#pragma once
// The export choosers. Each is shown modally and hands its choice back
// through SharedPaths; it returns whether it was confirmed, so that a dialog
// closed by its close control makes the command write nothing.

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace tavik {

ChooserOptions Export2COptions();
ChooserOptions Export2AsmOptions();

// The C export's chooser adds the RLE box and, behind "More options ->", the
// range of screen lines to encode, Start never after End.
class Export2CDialog : public ChooserDialog {
    Q_OBJECT
public:
    // The outer height "More options ->" gives the window: the top of
    // l_HScroll2 plus 3.5 times its height (488 + 59.5), rounded up.
    static constexpr int kMoreOptionsOuterHeight = 548;

    // The scroll bars start at paths.StartLine and paths.EndLine; the RLE box
    // starts clear whatever paths.RleFlag holds.
    explicit Export2CDialog(const SharedPaths& paths, QWidget* parent = nullptr);

    bool rle() const;
    int startLine() const;
    int endLine() const;

private:
    void showMoreOptions();
    void onStartMoved(int value);
    void onEndMoved(int value);

    QCheckBox* rle_ = nullptr;
    QPushButton* moreOptions_ = nullptr;
    QScrollBar* start_ = nullptr;
    QScrollBar* end_ = nullptr;
    QLabel* startValue_ = nullptr;
    QLabel* endValue_ = nullptr;
};

// On confirmation stores CPath, RleFlag, StartLine and EndLine.
bool Export2C(QWidget* parent, SharedPaths& paths);
// On confirmation stores AsmPath.
bool Export2ASM(QWidget* parent, SharedPaths& paths);

}  // namespace tavik
