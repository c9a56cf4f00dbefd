// pixel_response WINDOW X Y W H N KEY... : N times, type the next KEY (X keysym names, taken in
// turn) into the focused window through XTEST and print the ms until the pixels of the
// rectangle (X, Y, W, H) of WINDOW change. Times what a user sees, whatever the program.
// Build: cc -O2 pixel_response.c -o pixel_response -lX11 -lXtst
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static XImage* grab(Display* display, Window window, int x, int y, int w, int h)
{
    return XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
}

static int same(const XImage* a, const XImage* b)
{
    return a && b && a->bytes_per_line == b->bytes_per_line && a->height == b->height
        && memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

static void type_key(Display* display, const char* name)
{
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

int main(int argc, char** argv)
{
    if (argc < 8) {
        fprintf(stderr, "usage: pixel_response WINDOW X Y W H N KEY...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 2;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    const int trials = atoi(argv[6]);
    const int keys = argc - 7;
    for (int trial = 0; trial < trials; ++trial) {
        // Let the previous answer settle before taking the picture to compare with.
        usleep(400000);
        XImage* before = grab(display, window, x, y, w, h);
        if (!before)
            return 1;
        const double start = now_ms();
        type_key(display, argv[7 + trial % keys]);
        double took = -1;
        while (now_ms() - start < 3000) {
            XImage* after = grab(display, window, x, y, w, h);
            const int unchanged = same(before, after);
            if (after)
                XDestroyImage(after);
            if (!unchanged) {
                took = now_ms() - start;
                break;
            }
            usleep(500);
        }
        XDestroyImage(before);
        if (took < 0)
            printf("timeout\n");
        else
            printf("%.2f\n", took);
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
