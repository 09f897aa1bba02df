#include <cstdio>

int main()
{
    std::puts("instrument_sim: no simulated devices yet.");
    return 0;
}
