#include <cstdio>

// The application shell is not part of this build yet.
int main()
{
    std::fputs("Ombril: the application shell is not available in this build.\n", stderr);
    return 1;
}
