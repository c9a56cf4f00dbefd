#pragma once

#include "core/bindings/BindingImportPlan.h"
#include "core/foundation/SerialQueue.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace quorvel {

class AppServices;
class BindingsWiring;

// Exporting the bindings as a configuration document and importing one after the user has
// reviewed every binding in it. The file dialogs are not modal; the review and the alerts are
// window-modal sheets over the settings window. An export is written on a queue of its own, so
// that a slow disk holds up no key; what it says comes once the file is written. Main thread.
class BindingsTransfer : public QObject {
    Q_OBJECT

public:
    // An import reads no more than this; a larger file is unreadable.
    static constexpr qint64 largestImportBytes = 4 * 1024 * 1024;

    BindingsTransfer(AppServices& services, BindingsWiring& bindings);

    void exportBindings(QWidget* over);
    void importBindings(QWidget* over);
    // The steps after the dialogs, also run directly by tests.
    void exportTo(const QString& path, QWidget* over);
    void importFrom(const QString& path, QWidget* over);

    QFileDialog* fileDialog() const { return m_dialog; }
    QMessageBox* review() const { return m_review; }

signals:
    // An import replaced the bindings; `message` says how many, and where the backup went.
    void imported(const QString& message);

private:
    void confirmAndApply(const BindingImportPlan& plan, const QString& fileName, QWidget* over);
    void alert(QWidget* over, const QString& title, const QString& text);
    void reportOnPanel(const QString& message);

    AppServices& m_services;
    BindingsWiring& m_bindings;
    QPointer<QFileDialog> m_dialog;
    QPointer<QMessageBox> m_review;
    SerialQueue m_exports { QStringLiteral("com.quorvel.bindings-export") };
};

} // namespace quorvel
