#include <cstdio>

int main()
{
    std::puts("pooltool: nothing to build yet.");
    return 0;
}
