/*
 * Blocks its caller in a nested event loop until the user closes the box.
 */
#include "app/feedback/WarningAlert.h"

#include <QMessageBox>

namespace quorvel {

void WarningAlert::show(const QString& message, const QString& informative)
{
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.exec();
}

} // namespace quorvel
