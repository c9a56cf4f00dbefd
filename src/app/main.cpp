#include "app/shell/ApplicationShell.h"
#include "app/shell/BootstrapCheck.h"

#include <QProcessEnvironment>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // A tray program runs for days, so what it frees goes back to the system. Left to itself the
    // allocator raises this threshold with the first large block freed (an engine's model, a
    // screenshot), up to 64 MB, and then keeps that much free memory of every thread's heap.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (quorvel::BootstrapCheck::isRequested(environment))
        return quorvel::BootstrapCheck::run(environment);
    return quorvel::ApplicationShell::run(argc, argv, environment);
}
