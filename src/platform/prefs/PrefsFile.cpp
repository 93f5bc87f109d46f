/*
 * Does the disk work for small files with plain POSIX calls. Replace runs through write, sync,
 * rename and folder sync in that order, and the fault hook can make each of these stages fail. The
 * helpers return 0 or an errno, which the public methods turn into text. Until the rename the old
 * file is untouched, so an earlier failure only costs the temp file.
 */
#include "platform/prefs/PrefsFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"

namespace {
// A local static is built on first use, so the hook is ready even for code that runs during static
// initialisation.
PrefsFile::FaultHook& Hook() {
    static PrefsFile::FaultHook hook;
    return hook;
}

const bool registered = StaticState::Register([] { Hook() = nullptr; });

int Injected(PrefsFile::Stage stage, const std::string& path) {
    return Hook() ? Hook()(stage, path) : 0;
}

// A bare name such as "prefs.json" has no parent path, and open needs a real folder, hence ".".
std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// A rename changes the folder, not the file, so syncing the file alone would not make the new name
// durable.
int SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is saved before close, which may overwrite it.
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped. A call
// interrupted by a signal is simply repeated.
int WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes and syncs the temp file; an errno when any step fails.
int WriteTemp(const std::string& tmp, const std::string& bytes, const std::string& path) {
    // O_TRUNC empties a temp file left behind by an interrupted run.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = Injected(PrefsFile::Stage::Write, path);
    if (!err) err = WriteAll(fd, bytes);
    if (!err) err = Injected(PrefsFile::Stage::Sync, path);
    if (!err && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed on failure too, but the first error is the one reported. close
    // itself can report a late write error.
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// lstat does not follow links, so a dangling symlink also counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
} // namespace

PrefsFile::ReadResult PrefsFile::Read(const std::string& path) {
    ReadResult r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Error;
        r.problem = std::strerror(errno);
        return r;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // The status is still Error from its default, and bytes may hold the part read so far.
            r.problem = std::strerror(errno);
            ::close(fd);
            return r;
        }
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

bool PrefsFile::Replace(const std::string& path, const std::string& bytes, std::string* problem) {
    const std::string tmp = TempPathFor(path);
    int err = WriteTemp(tmp, bytes, path);
    if (!err) err = Injected(Stage::Rename, path);
    if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        if (problem) *problem = std::strerror(err);
        return false;
    }
    // The new file is in place; a failed folder sync only leaves its durability in doubt.
    err = Injected(Stage::SyncFolder, path);
    if (!err) err = SyncFolder(FolderOf(path));
    if (err) Debug::LogWarning("PlayerPrefs: " + path + ": folder sync failed (" + std::strerror(err) + ")");
    return true;
}

bool PrefsFile::SetAside(const std::string& path, std::string* newPath, std::string* problem) {
    const std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    // Two files set aside within one second would share a name, and rename would overwrite the
    // first; the second gets "-2", the next "-3".
    for (int n = 2; Exists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (problem) *problem = std::strerror(errno);
        return false;
    }
    SyncFolder(FolderOf(path));
    if (newPath) *newPath = target;
    return true;
}

void PrefsFile::RemoveIfPresent(const std::string& path) {
    ::unlink(path.c_str());
}

void PrefsFile::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}
