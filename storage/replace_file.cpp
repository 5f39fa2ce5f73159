#include "storage/replace_file.h"

#include "model/codepage.h"

#include <cerrno>

namespace kestrova {

Status replaceFile(const std::string& path, std::string_view bytes, FileSystem& fs) {
    const std::string intermediate = path + ".~new";
    std::unique_ptr<WritableFile> file;
    Status status = fs.create(intermediate, 0666, file);
    if (!status.ok()) return status;
    std::size_t written = 0;
    status = file->write(bytes.data(), bytes.size(), written);
    if (status.ok() && written < bytes.size())
        status = ioFailure("Ошибка записи в файл", intermediate, ENOSPC);
    if (status.ok()) status = file->sync();
    const Status closed = file->close();
    if (status.ok()) status = closed;
    if (status.ok()) status = fs.rename(intermediate, path);
    if (!status.ok()) {
        fs.remove(intermediate);
        return status;
    }
    return fs.syncFolder(folderOf(path));
}

} // namespace kestrova
