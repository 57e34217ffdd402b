#include <cstdio>

int main()
{
    std::puts("tavu: the command-line front end is not built yet");
    return 28;
}
