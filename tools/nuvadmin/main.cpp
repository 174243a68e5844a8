// nuvadmin: the training team's tool for the game's tables. It provisions them,
// imports, exports and checks content, and reports on play, on any
// DynamoDB-compatible server or on the embedded store.
#include <iostream>
#include <string>
#include <vector>

#include "tools/nuvadmin/Verb.h"

int main(int argc, char** argv) {
    return nuvadmin::Main(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                          std::cerr);
}
