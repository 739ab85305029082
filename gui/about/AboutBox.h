#pragma once
// The About box frmAbout: the program's name, version and purpose, and a
// button that starts the desktop's system-information program.

#include <QDialog>
#include <QString>
#include <QStringList>

namespace tavik {

inline const QString kApplicationTitle = QStringLiteral("TAVIK");

// The system-information programs tried in turn, by name on the PATH.
const QStringList& SystemInfoPrograms();
// The full path of the first of them found on the PATH, or empty.
QString FindSystemInfoProgram();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startSystemInfo();
};

}  // namespace tavik
