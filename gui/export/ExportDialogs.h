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

// The range of screen lines to encode, Start never after End: the captions,
// the two bars and their value labels, from top down, starting at
// paths.StartLine and paths.EndLine.
struct ScreenLineRange {
    QScrollBar* start = nullptr;
    QScrollBar* end = nullptr;
    QLabel* startValue = nullptr;
    QLabel* endValue = nullptr;
};
ScreenLineRange AddLineRange(QWidget* parent, int top, const SharedPaths& paths);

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

    QCheckBox* rle_ = nullptr;
    QPushButton* moreOptions_ = nullptr;
    ScreenLineRange range_;
};

// With the desktop's file dialogs, the C export's options come in a window
// of their own before the file dialog: the RLE box (clear at the start, as
// in the chooser), the line range, OK and Cancel.
class Export2COptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit Export2COptionsDialog(const SharedPaths& paths, QWidget* parent = nullptr);

    bool rle() const;
    int startLine() const;
    int endLine() const;

private:
    QCheckBox* rle_ = nullptr;
    ScreenLineRange range_;
};

// On confirmation stores CPath, RleFlag, StartLine and EndLine.
bool Export2C(QWidget* parent, SharedPaths& paths);
// On confirmation stores AsmPath.
bool Export2ASM(QWidget* parent, SharedPaths& paths);

}  // namespace tavik
