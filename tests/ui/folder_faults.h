#pragma once
// A file layer for the shell tests in which one folder cannot take new files: files created
// there take no bytes and fail with "no space" (a full device), or cannot be created at all (a
// read-only one). "/" stands for every folder of the machine. Everything else goes to the real
// file system.

#include "file_system_over.h"
#include "storage/faulty_file_system.h"

#include <cerrno>
#include <string>

class FolderFaults final : public FileSystemOver {
  public:
    enum class Fault { Full, ReadOnly };

    // From now on, `folder` (ending with '/') cannot take new files.
    void spoil(const std::string& folder, Fault fault) {
        folder_ = folder;
        fault_ = fault;
        full_.failWritesAfter(0);
    }

    kestrova::Status create(const std::string& path, unsigned mode,
                            std::unique_ptr<kestrova::WritableFile>& file) override {
        if (!spoilt(path)) return real_.create(path, mode, file);
        if (fault_ == Fault::ReadOnly)
            return kestrova::ioFailure("Не удалось создать файл", path, EROFS);
        return full_.create(path, mode, file);
    }
    kestrova::Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                                  std::unique_ptr<kestrova::WritableFile>& file) override {
        if (!spoilt(folder)) return real_.createUnique(folder, mode, path, file);
        if (fault_ == Fault::ReadOnly)
            return kestrova::ioFailure("Не удалось создать файл в папке", folder, EROFS);
        return full_.createUnique(folder, mode, path, file);
    }
    kestrova::Status openWrite(const std::string& path,
                               std::unique_ptr<kestrova::WritableFile>& file) override {
        if (!spoilt(path)) return real_.openWrite(path, file);
        if (fault_ == Fault::ReadOnly)
            return kestrova::ioFailure("Не удалось открыть файл", path, EROFS);
        return full_.openWrite(path, file);
    }

  private:
    bool spoilt(const std::string& path) const {
        return !folder_.empty() && path.rfind(folder_, 0) == 0;
    }

    kestrova::FaultyFileSystem full_{real_};
    std::string folder_; // "" while every folder takes files
    Fault fault_ = Fault::Full;
};
