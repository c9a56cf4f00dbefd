// lock_holder FOLDER LOCKS FILES : keeps FILES files open in FOLDER (made there) and a POSIX write
// lock on LOCKS of them, as a browser, a mail client or a desktop database holds theirs; prints
// "ready" once all are held, then waits until it is ended.
// Build: cc -O2 lock_holder.c -o lock_holder
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s FOLDER LOCKS FILES\n", argv[0]);
        return 2;
    }
    const int locks = atoi(argv[2]);
    const int files = atoi(argv[3]);
    // Room for every file, as far as the hard limit allows.
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        (void)setrlimit(RLIMIT_NOFILE, &limit);
    }
    for (int i = 0; i < files; ++i) {
        char path[4096];
        snprintf(path, sizeof path, "%s/file-%d", argv[1], i);
        const int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0) {
            perror(path);
            return 1;
        }
        struct flock lock = { 0 };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (i < locks && fcntl(file, F_SETLK, &lock) != 0) {
            perror(path);
            return 1;
        }
    }
    puts("ready");
    fflush(stdout);
    for (;;)
        pause();
}
