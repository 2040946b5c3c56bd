#include <cstdio>
#include <cstring>

#include "core/version.hpp"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(core::kVersion);
            return 0;
        }
    }
    return 0;
}
