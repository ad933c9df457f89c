// clean-folder DIR
//
// Empties DIR as the launcher's cache cleaning does (CleanFolder, its trace
// lines on standard error, one write each) and prints the milliseconds it
// took on standard output. For the cleaning benchmark, which sends the
// trace to a file.
#include <chrono>
#include <cstdio>

#include "launcher/cache_folder_cleaner.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: clean-folder DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool listed = vostra::CleanFolder(argv[1], vostra::WriteCacheTraceLine);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    printf("%.1f\n", took.count());
    return listed ? 0 : 1;
}
