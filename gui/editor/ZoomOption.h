#pragma once
// The editor's --zoom K (or --zoom=K) option, K = 1..4, which may stand
// anywhere among the arguments: it is taken out before the rest become the
// command-line text.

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

}  // namespace tavik
