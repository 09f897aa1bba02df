#include <cstdio>

int main()
{
    std::puts("bmptool: nothing to build yet.");
    return 0;
}
