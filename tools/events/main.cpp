// tileloop-events <folder>: summarises the analytics files the desktop build wrote under its user data folder.
#include <iostream>

#include "EventSummary.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "usage: tileloop-events <user data folder or its analytics folder>\n";
        return 2;
    }
    const Events::Summary summary = Events::Summarise(argv[1]);
    if (summary.filesRead == 0) {
        std::cerr << "tileloop-events: no analytics files in " << argv[1] << "\n";
        return 1;
    }
    std::cout << Events::Format(summary);
    return 0;
}
