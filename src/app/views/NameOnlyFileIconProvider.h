#pragma once

#include <QFileIconProvider>

class QFileDialog;

namespace quorvel {

// Icons and type names for the entries of a file dialog, chosen from each name alone. Qt's own
// provider guesses the type of an ordinary file with an unknown name from its first bytes, on the
// thread that asks, the main thread included: a file whose open or read never returns
// (/proc/kmsg, a file on a stalled network mount) then freezes the dialog and the program with
// it. Used from the dialog's file-listing thread as well as the main thread.
class NameOnlyFileIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // Gives `dialog` the one shared provider. Call it before the dialog is pointed anywhere:
    // entries listed before keep what Qt's own provider made of them.
    static void installOn(QFileDialog& dialog);
};

} // namespace quorvel
