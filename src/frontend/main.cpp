#include <cstdio>

int main() {
    std::puts("Torvane 2.1");
    return 0;
}
