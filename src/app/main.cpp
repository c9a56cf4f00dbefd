#include "shell/BootstrapCheck.h"

#include <QProcessEnvironment>

#include <cstdio>

int main()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (quorvel::BootstrapCheck::isRequested(environment))
        return quorvel::BootstrapCheck::run(environment);

    std::fputs("Ombril: the application shell is not available in this build.\n", stderr);
    return 1;
}
