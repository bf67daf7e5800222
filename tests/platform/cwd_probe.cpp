// Run by the run-a-file tests as "a program": writes the folder it was started
// in to the file "ran" there.
#include <unistd.h>

#include <climits>
#include <cstdio>

int main() {
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr) {
        return 1;
    }
    std::FILE* ran = std::fopen("ran", "w");
    if (ran == nullptr) {
        return 1;
    }
    std::fputs(folder, ran);
    return std::fclose(ran) == 0 ? 0 : 1;
}
