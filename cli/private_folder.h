#pragma once
// A folder of the system's temporary area that only this user can enter, for the plain texts
// kestrova-cli reads or writes on its way (a sealed input unsealed, standard input or output).
// It is removed with its contents when it goes out of scope; the folder of a run that was
// killed is removed by the next run once that run has ended (the folder is named after it).

#include <string>

namespace kestrova::cli {

class PrivateFolder {
  public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

} // namespace kestrova::cli
