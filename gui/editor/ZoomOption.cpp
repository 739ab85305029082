/*
 * Reads the arguments in two passes: TakeZoomOption takes the zoom out and keeps the others in
 * rest, and UnknownOptionError looks through that rest for options nobody knows. Both report
 * trouble as text, empty when there is none, and print nothing themselves.
 */
#include "editor/ZoomOption.h"

namespace tavik {

ZoomOption TakeZoomOption(const QStringList& arguments) {
    ZoomOption option;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        if (argument == QLatin1String("--zoom")) {
            if (i + 1 == arguments.size()) {
                option.error = QStringLiteral("tavik: --zoom needs a factor from 1 to 4");
                return option;
            }
            value = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--zoom="))) {
            value = argument.mid(7);
        } else {
            option.rest << argument;
            continue;
        }
        // Exactly one character from 1 to 4: an empty value, "10" or "2x" is refused.
        if (value.size() != 1 || value[0] < QLatin1Char('1') || value[0] > QLatin1Char('4')) {
            option.error = QStringLiteral("tavik: bad zoom \"%1\": give a factor from 1 to 4").arg(value);
            return option;
        }
        // The character '3' becomes the number 3; of several zooms the last one wins.
        option.zoom = value[0].unicode() - '0';
    }
    return option;
}

QString UnknownOptionError(const QStringList& rest, bool afterQt) {
    for (const QString& argument : rest) {
        if (argument.size() < 2 || argument[0] != QLatin1Char('-')) continue;
        const bool alone = argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("--version");
        QString what;
        if (alone)
            what = QStringLiteral("%1 takes no other arguments").arg(argument);
        else if (afterQt || argument.startsWith(QLatin1String("--")))
            what = QStringLiteral("unknown option '%1'").arg(argument);
        // Still empty for -platform before Qt has read the arguments, so the search goes on.
        if (!what.isEmpty())
            return QStringLiteral("tavik: %1; usage: tavik [--zoom K] [FILE.dat | FILE.tavik] (see tavik --help)").arg(what);
    }
    return {};
}

}  // namespace tavik
