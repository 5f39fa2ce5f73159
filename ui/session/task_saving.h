#pragma once
// Task files written off the user-interface thread, so a save of the largest task never freezes
// the windows. The task is copied when the write starts: the file holds the task as it was at
// that moment, whatever is changed meanwhile. The text, the compression, the cipher and the
// crash-safe replacement (storage/replace_file.h) then run in a thread of their own with a copy
// of the session's container. One write at a time; its outcome comes back on the thread that
// started it.

#include "model/base/status.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class Session;

class TaskWriter : public QObject {
    Q_OBJECT
  public:
    explicit TaskWriter(Session& session, QObject* parent = nullptr);
    // Waits for a write still running, so a file being replaced is never left to chance.
    ~TaskWriter() override;

    // Starts writing the session's task, sealed, under `path`. Only while no write runs.
    void start(const QString& path);
    // From start() until `written` has been delivered.
    bool running() const { return running_; }
    // Keeps the windows painted, holding back the user's input, until the running write has
    // ended and `written` has been delivered (and whatever its receivers showed has closed).
    // Returns at once when no write runs.
    void waitUntilDone();

  signals:
    // The write under `path` has ended: ok, or Io naming the file and the system's reason, and
    // the old file then stays whole.
    void written(const QString& path, const kestrova::Status& status);

  private:
    struct Job;
    void deliver();

    Session& session_;
    std::shared_ptr<Job> job_;
    QThread* thread_ = nullptr;
    bool running_ = false;
};
