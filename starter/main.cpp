#include <cstdio>

// The window, keys and life cycle of both libraries come with the starter's
// own work; until then the program says what it is and ends cleanly.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::puts("Orla_Starter: the instrument window is not built yet; nothing to show.");
    return 0;
}
