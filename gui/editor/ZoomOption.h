#pragma once
// The editor's command-line options. --zoom K (or --zoom=K), K = 1..4, may
// stand anywhere among the arguments: it is taken out before the rest become
// the command-line text. Any other option the editor does not know stops it.

#include <QString>
#include <QStringList>

namespace tavik {

struct ZoomOption {
    int zoom = 0;        // 0: not given
    QStringList rest;    // the other arguments, in order
    QString error;       // one line for standard error when the option is bad
};

// arguments: without the program's name.
ZoomOption TakeZoomOption(const QStringList& arguments);

// One line for standard error, with the usage, naming the first argument of
// rest (the arguments without --zoom) that is an option the editor does not
// know; empty when there is none. --help, -h and --version, answered only
// as the one argument, count here wherever they stand. Before Qt has read the
// arguments only those with two dashes count (Qt's own, such as -platform,
// have one); on what Qt leaves (afterQt) every argument starting with "-"
// counts. A lone "-" is no option.
QString UnknownOptionError(const QStringList& rest, bool afterQt);

}  // namespace tavik
