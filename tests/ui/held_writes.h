#pragma once
// A file layer for the shell tests that can hold a save in the middle: while held, a write
// that begins a new file waits (on the writing thread) until the test lets it go, so a test can
// act while the save is under way. Faults of the layer underneath (a full disk) stay in force.

#include "file_system_over.h"

#include <condition_variable>
#include <mutex>

class HeldWrites final : public FileSystemOver {
  public:
    using FileSystemOver::FileSystemOver;

    // From now on, a write that begins a new file waits until release().
    void hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    // Whether a write is waiting now.
    bool writeWaiting() {
        const std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

    kestrova::Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                                  std::unique_ptr<kestrova::WritableFile>& file) override {
        waitWhileHeld();
        return real_.createUnique(folder, mode, path, file);
    }

  private:
    void waitWhileHeld() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        released_.wait(lock, [this] { return !held_; });
        --waiting_;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    int waiting_ = 0;
};
