/*
 * Forwards every FileSystem call unchanged to the file system given at construction, which is the
 * program's default one unless another is passed. A test layer derives from it and overrides only
 * the calls it alters, while every other call still reaches the layer underneath. Layers can be
 * stacked by passing one layer to the next. The wrapped file system is held by reference and not
 * owned, so it must outlive this layer.
 */
#pragma once
// The shell tests' file layers start from this one: every call goes to the file system
// underneath, and a test layer overrides only the calls it changes.

#include "storage/file_system.h"

class FileSystemOver : public kestrova::FileSystem {
  public:
    // With no argument the layer sits over the program's default file system; passing another
    // FileSystem, such as a faulty one, puts this layer on top of it.
    explicit FileSystemOver(kestrova::FileSystem& real = kestrova::defaultFileSystem())
        : real_(real) {}

    kestrova::Status openRead(const std::string& path,
                              std::unique_ptr<kestrova::ReadableFile>& file) override {
        return real_.openRead(path, file);
    }
    kestrova::Status create(const std::string& path, unsigned mode,
                            std::unique_ptr<kestrova::WritableFile>& file) override {
        return real_.create(path, mode, file);
    }
    // path is passed by reference straight through, so the name the wrapped file system chooses
    // for the new file reaches the caller unchanged.
    kestrova::Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                                  std::unique_ptr<kestrova::WritableFile>& file) override {
        return real_.createUnique(folder, mode, path, file);
    }
    kestrova::Status openWrite(const std::string& path,
                               std::unique_ptr<kestrova::WritableFile>& file) override {
        return real_.openWrite(path, file);
    }
    std::string resolveLinks(const std::string& path) override { return real_.resolveLinks(path); }
    bool removeIfUnused(const std::string& path) override { return real_.removeIfUnused(path); }
    kestrova::Status rename(const std::string& from, const std::string& to) override {
        return real_.rename(from, to);
    }
    kestrova::Status remove(const std::string& path) override { return real_.remove(path); }
    kestrova::Status syncFolder(const std::string& folder) override {
        return real_.syncFolder(folder);
    }
    kestrova::Status listFolder(const std::string& folder,
                                std::vector<kestrova::FolderEntry>& entries) override {
        return real_.listFolder(folder, entries);
    }
    std::optional<kestrova::FileInfo> info(const std::string& path) override {
        return real_.info(path);
    }
    bool sameFile(const std::string& a, const std::string& b) override {
        return real_.sameFile(a, b);
    }

  protected:
    // Protected so that a subclass can send its own untouched calls here, or build another file
    // system over the same one.
    kestrova::FileSystem& real_;
};
