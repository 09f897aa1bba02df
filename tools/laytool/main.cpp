#include <cstdio>

int main()
{
    std::puts("laytool: nothing to build yet.");
    return 0;
}
