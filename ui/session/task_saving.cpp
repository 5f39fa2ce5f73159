#include "ui/session/task_saving.h"

#include "storage/crypt_lib.h"
#include "storage/task_file.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

// What one write needs, owned apart from the session so the thread touches nothing the
// windows change: the task as it was, the container with the installation's key, the outcome.
struct TaskWriter::Job {
    Job(const Session& session, kestrova::TCryptLib& lib, const QString& path)
        : task(session.task), separator(session.decimalSeparator), container(lib), shownPath(path),
          nativeTarget(nativePath(path)) {
        container.OnBadPassword = nullptr; // a seal refuses nothing; the flag is the session's
    }
    void run() { status = kestrova::writeTaskFile(container, nativeTarget, task, separator); }

    const kestrova::Task task;
    const char separator;
    kestrova::TCryptLib container;
    const QString shownPath;
    const std::string nativeTarget;
    kestrova::Status status;
};

TaskWriter::TaskWriter(Session& session, QObject* parent) : QObject(parent), session_(session) {}

TaskWriter::~TaskWriter() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
}

void TaskWriter::start(const QString& path) {
    Q_ASSERT(!running_);
    running_ = true;
    kestrova::TCryptLib* lib = session_.cryptLib();
    if (!lib) {
        // Without the installation's key there is nothing to write with; said as any outcome.
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                running_ = false;
                emit written(path, session_.setupStatus);
            },
            Qt::QueuedConnection);
        return;
    }
    job_ = std::make_shared<Job>(session_, *lib, path);
    thread_ = QThread::create([job = job_] { job->run(); });
    thread_->setObjectName(QStringLiteral("TaskWriter"));
    connect(thread_, &QThread::finished, this, &TaskWriter::deliver);
    thread_->start();
}

void TaskWriter::deliver() {
    const std::shared_ptr<Job> job = std::move(job_);
    thread_->deleteLater();
    thread_ = nullptr;
    running_ = false; // a receiver may start the next write
    emit written(job->shownPath, job->status);
}

void TaskWriter::waitUntilDone() {
    // The thread's end is an event too; it wakes the wait.
    while (running_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}
