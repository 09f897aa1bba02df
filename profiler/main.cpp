#include <cstdio>

int main()
{
    std::puts("profiler: not built yet.");
    return 0;
}
