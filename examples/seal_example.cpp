// seal_example: seals an example's plain task text with the installation key, so `make run`
// opens it as the program opens any task file. Usage: seal_example CONFIG IN OUT.
#include "storage/crypt_lib.h"
#include "storage/install_config.h"
#include "storage/sealed_text.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: seal_example CONFIG IN OUT\n";
        return 2;
    }
    kestrova::InstallConfig config;
    kestrova::Status status = kestrova::loadInstallConfig(argv[1], config);
    std::ifstream in(argv[2], std::ios::binary);
    if (status.ok() && !in) status = kestrova::Status::failure(kestrova::StatusKind::Io, argv[2]);
    if (!status.ok()) {
        std::cerr << "seal_example: " << status.message << '\n';
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    kestrova::TCryptLib lib(config.componentDefaults);
    status = lib.setKey(config.cryptLib1);
    if (status.ok()) status = kestrova::writeSealedText(lib, argv[3], text);
    if (!status.ok()) {
        std::cerr << "seal_example: " << status.message << '\n';
        return 1;
    }
    return 0;
}
