#include "app/shell/ApplicationShell.h"
#include "app/shell/BootstrapCheck.h"

#include <QProcessEnvironment>

int main(int argc, char** argv)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (quorvel::BootstrapCheck::isRequested(environment))
        return quorvel::BootstrapCheck::run(environment);
    return quorvel::ApplicationShell::run(argc, argv, environment);
}
