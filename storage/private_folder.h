#pragma once
// A folder of the user's temporary area ($TMPDIR, else /tmp) that only the user can enter
// (0700), for plain copies that cannot lie in the program folder (and for kestrova-cli, which
// never writes there). It is made on demand and removed with what it holds when the object
// goes; named after its process ("kestrova-plain-<process>-XXXXXX"), the folder of a run that
// was killed is removed by the next one made, once that process has ended.

#include <string>

namespace kestrova {

class PrivateTemporaryFolder {
  public:
    PrivateTemporaryFolder() = default;
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    // Makes the folder under a name of its own; false when the temporary area cannot take it.
    bool create();
    // A file of the folder (made first).
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_; // "" until made
};

} // namespace kestrova
