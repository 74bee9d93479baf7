// Mounts a FUSE drive that passes file calls on to a backing folder, but can hold back the
// changing ones or delay calls on demand. The kernel's requests arrive on threads of the FUSE
// loop; each callback finds its StallingDrive through the FUSE context, and most pass `stall`
// before making the real system call. The test's thread steers this through `holdWrites`,
// `release` and `delayEveryCall`, which share a mutex and a condition variable with the waiting
// callbacks. Looking up attributes, links, folders and free space is not stalled.
#define FUSE_USE_VERSION 312
#include "StallingDrive.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Valid only inside a FUSE callback, since the context belongs to the request its thread is
// serving.
StallingDrive& drive() { return *static_cast<StallingDrive*>(fuse_get_context()->private_data); }

// FUSE hands over paths that start with a slash, counted from the mount, so they are appended as
// they are.
std::string real(const char* path) { return QFile::encodeName(drive().backing()).toStdString() + path; }

// The result of a system call as FUSE wants it.
int done(int result) { return result < 0 ? -errno : result; }

// Every call goes through here first: `writes` for one that changes the drive.
#define STALL(writes)                                                                                                  \
    if (!drive().stall(writes)) return -EINTR

// Looks at what the kernel would keep in memory for a local drive: never held.
int getattr(const char* path, struct stat* info, fuse_file_info* file)
{
    // An open file is asked through the descriptor that `open` or `create` stored in `fh`, which
    // stays good after the name is gone.
    return done(file ? ::fstat(int(file->fh), info) : ::lstat(real(path).c_str(), info));
}

int readlink(const char* path, char* buffer, size_t size)
{
    // The system call writes no terminating zero but FUSE expects one, so a byte is kept for it.
    const ssize_t length = ::readlink(real(path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* folder = ::opendir(real(path).c_str());
    if (!folder) return -errno;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        // The directory entry's type is the file type part of a mode shifted down by 12 bits: a
        // folder's 4 becomes octal 040000.
        info.st_mode = mode_t(entry->d_type) << 12;
        if (fill(buffer, entry->d_name, &info, 0, fuse_fill_dir_flags(0))) break;
    }
    ::closedir(folder);
    return 0;
}

// The leading colons matter in all these callbacks: without them the name would find the callback
// itself before the system call.
int access(const char* path, int mask) { return done(::access(real(path).c_str(), mask)); }

int statfs(const char* path, struct statvfs* info) { return done(::statvfs(real(path).c_str(), info)); }

int mknod(const char* path, mode_t mode, dev_t device)
{
    STALL(true);
    return done(::mknod(real(path).c_str(), mode, device));
}

int mkdir(const char* path, mode_t mode)
{
    STALL(true);
    return done(::mkdir(real(path).c_str(), mode));
}

int unlink(const char* path)
{
    STALL(true);
    return done(::unlink(real(path).c_str()));
}

int rmdir(const char* path)
{
    STALL(true);
    return done(::rmdir(real(path).c_str()));
}

int symlink(const char* target, const char* path)
{
    STALL(true);
    return done(::symlink(target, real(path).c_str()));
}

int rename(const char* from, const char* to, unsigned int flags)
{
    STALL(true);
    // The plain rename takes no flags, so a request not to replace the target, or to swap the two,
    // would be lost with it.
    return done(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
}

int link(const char* from, const char* to)
{
    STALL(true);
    return done(::link(real(from).c_str(), real(to).c_str()));
}

int chmod(const char* path, mode_t mode, fuse_file_info* file)
{
    STALL(true);
    return done(file ? ::fchmod(int(file->fh), mode) : ::chmod(real(path).c_str(), mode));
}

int chown(const char* path, uid_t owner, gid_t group, fuse_file_info* file)
{
    STALL(true);
    // Without an open file the owner of a link itself is changed, not that of its target.
    return done(file ? ::fchown(int(file->fh), owner, group) : ::lchown(real(path).c_str(), owner, group));
}

int truncate(const char* path, off_t size, fuse_file_info* file)
{
    STALL(true);
    return done(file ? ::ftruncate(int(file->fh), size) : ::truncate(real(path).c_str(), size));
}

int utimens(const char* path, const timespec times[2], fuse_file_info* file)
{
    STALL(true);
    return done(file ? ::futimens(int(file->fh), times) : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int create(const char* path, mode_t mode, fuse_file_info* file)
{
    STALL(true);
    const int fd = ::open(real(path).c_str(), file->flags, mode);
    if (fd < 0) return -errno;
    // The descriptor stays open for the later calls on this file, until `release` closes it.
    file->fh = uint64_t(fd);
    return 0;
}

int open(const char* path, fuse_file_info* file)
{
    // Opening counts as no change even when the file is opened for writing: it is delayed but not
    // held, and the writes that follow are.
    STALL(false);
    const int fd = ::open(real(path).c_str(), file->flags & ~O_NOFOLLOW);
    if (fd < 0) return -errno;
    file->fh = uint64_t(fd);
    return 0;
}

int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    STALL(false);
    // The byte count passes through unchanged; only a negative result is turned into an error
    // number.
    return done(int(::pread(int(file->fh), buffer, size, offset)));
}

int write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    STALL(true);
    return done(int(::pwrite(int(file->fh), buffer, size, offset)));
}

int fsync(const char*, int dataOnly, fuse_file_info* file)
{
    STALL(true);
    return done(dataOnly ? ::fdatasync(int(file->fh)) : ::fsync(int(file->fh)));
}

// Neither held nor delayed, so descriptors are given back while writes wait.
int release(const char*, fuse_file_info* file) { return done(::close(int(file->fh))); }

void* init(fuse_conn_info*, fuse_config* config)
{
    // As a local drive's names and attributes stay in the kernel's memory.
    config->entry_timeout = config->attr_timeout = config->negative_timeout = 3600;
    // An open file that is deleted goes at once, where FUSE would otherwise rename it to a hidden
    // file until its last close.
    config->hard_remove = 1;
    // Inode numbers are those of the backing files, not ones made up by FUSE.
    config->use_ino = 1;
    // What is returned here becomes the private data of later calls, so it must remain the
    // StallingDrive that `drive()` casts to.
    return fuse_get_context()->private_data;
}

fuse_operations operations()
{
    fuse_operations ops {};
    ops.getattr = getattr;
    ops.readlink = readlink;
    ops.mknod = mknod;
    ops.mkdir = mkdir;
    ops.unlink = unlink;
    ops.rmdir = rmdir;
    ops.symlink = symlink;
    ops.rename = rename;
    ops.link = link;
    ops.chmod = chmod;
    ops.chown = chown;
    ops.truncate = truncate;
    ops.open = open;
    ops.read = read;
    ops.write = write;
    ops.statfs = statfs;
    ops.release = release;
    ops.fsync = fsync;
    ops.readdir = readdir;
    ops.init = init;
    ops.create = create;
    ops.utimens = utimens;
    ops.access = access;
    return ops;
}

}

StallingDrive::StallingDrive(const QString& folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    // Tested first so that a machine without FUSE gives a clear reason and no mount is tried.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = QStringLiteral("no FUSE here: /dev/fuse: %1").arg(std::strerror(errno));
        return;
    }
    static const fuse_operations ops = operations();
    char name[] = "stalling-drive";
    char* argv[] = { name };
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    // FUSE keeps `this` for its callbacks, so the object must stay at its address while the drive
    // is mounted.
    m_fuse = fuse_new(&args, &ops, sizeof(ops), this);
    fuse_opt_free_args(&args);
    if (!m_fuse || fuse_mount(m_fuse, QFile::encodeName(folder).constData()) != 0) {
        m_why = QStringLiteral("cannot mount a FUSE drive on %1").arg(folder);
        if (m_fuse) fuse_destroy(m_fuse);
        // A null handle tells the destructor that there is nothing to unmount or join.
        m_fuse = nullptr;
        return;
    }
    m_mounted = true;
    // The drive is served away from the thread that makes it, which could otherwise wait on a call
    // only it could answer. The loop uses several workers, so one held write does not keep other
    // calls from being served.
    m_loop = std::thread([this] {
        fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_mt(m_fuse, config);
        fuse_loop_cfg_destroy(config);
    });
}

StallingDrive::~StallingDrive()
{
    if (!m_fuse) return;
    // Waiting calls are let go first, so that none is left stuck in the loop. The handle is
    // destroyed only after the join, since the loop's thread uses it until then.
    release();
    delayEveryCall(0);
    fuse_exit(m_fuse);
    fuse_unmount(m_fuse);
    if (m_loop.joinable()) m_loop.join();
    fuse_destroy(m_fuse);
}

void StallingDrive::holdWrites()
{
    std::lock_guard lock(m_mutex);
    // Changing calls still waiting out a delay are caught as well, because they look at this flag
    // again before they go.
    m_holding = true;
}

void StallingDrive::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    m_changed.notify_all();
}

void StallingDrive::delayEveryCall(int ms)
{
    {
        std::lock_guard lock(m_mutex);
        // The delay counts from when each call arrived and is read anew at each look: a call that
        // has waited 200 ms of 500 goes on at once when the delay becomes 100.
        m_delayMs = ms;
    }
    m_changed.notify_all();
}

// Returns true when the call may go on and false when its caller was interrupted, which the
// callbacks answer with EINTR. A call that is neither held nor delayed passes without waiting.
bool StallingDrive::stall(bool writes)
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    const auto asked = steady_clock::now();
    ++m_waiting;
    // Looked at every little while: the caller may have given up on the call.
    const auto free
        = [&] { return !(writes && m_holding) && steady_clock::now() >= asked + milliseconds(m_delayMs); };
    while (!free()) {
        // The wait gives up the mutex, so other calls can come in and the test can change the
        // settings. It ends after 10 ms at most, since an interrupted request does not notify the
        // condition.
        m_changed.wait_for(lock, milliseconds(10));
        if (fuse_interrupted()) {
            // The count of waiting calls must fall on this way out too.
            --m_waiting;
            return false;
        }
    }
    --m_waiting;
    return true;
}
