// tyxamon: the console monitor, which this build leaves out.
#include <iostream>

int main() {
    std::cerr << "tyxamon could not be built without "
              << "a properly installed ncurses library" << std::endl;
    return -1;
}
