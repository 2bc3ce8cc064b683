#pragma once

// Test-only: what makes a write fail for root too. Tests run as root in CI, and root writes
// through a read-only mode; these stop it: an immutable file, a read-only mount, a full disk.
// Each undoes itself when it goes. Mounts are made in a mount namespace of this thread's own
// (PrivateMounts), so that no other process sees them and none outlives the test.

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

// Whether this thread may use the blockers below: it is root, and from the first call on its
// mounts are its own. A test that needs them skips itself when this is false.
inline bool PrivateMounts() {
    static const bool ready = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ready;
}

// The file's immutable attribute (chattr +i): not even root may replace, change or remove it.
class ImmutableFile {
public:
    explicit ImmutableFile(std::string path) : m_path(std::move(path)) { m_set = SetImmutable(true); }
    ~ImmutableFile() {
        if (m_set) SetImmutable(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Set() const { return m_set; }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::string m_path;
    bool m_set = false;
};

// A mount over `directory` for as long as the object lives.
class TestMount {
public:
    // The folder again, read-only (mount --bind, then remount read-only).
    static TestMount ReadOnly(const std::string& directory) {
        TestMount mounted(directory);
        mounted.m_mounted = mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted.m_mounted &&
            mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            mounted.Unmount();
        }
        return mounted;
    }
    // An empty file system of `bytes` (rounded up to whole pages), to be filled up.
    static TestMount SmallDisk(const std::string& directory, long bytes) {
        TestMount mounted(directory);
        const std::string options = "size=" + std::to_string(bytes);
        mounted.m_mounted = mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }

    TestMount(TestMount&& other) noexcept : m_directory(std::move(other.m_directory)), m_mounted(other.m_mounted) {
        other.m_mounted = false;
    }
    ~TestMount() { Unmount(); }
    TestMount& operator=(TestMount&&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    explicit TestMount(std::string directory) : m_directory(std::move(directory)) {}
    void Unmount() {
        if (m_mounted) umount2(m_directory.c_str(), MNT_DETACH);
        m_mounted = false;
    }

    std::string m_directory;
    bool m_mounted = false;
};

// Fills the file system that holds `directory` up to its last byte, with the file `name` in it.
// True when it is full.
inline bool FillUp(const std::string& directory, const std::string& name = "filler") {
    const int fd = open((directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char block[4096] = {};
    for (std::size_t size = sizeof block; size > 0;) {
        if (write(fd, block, size) < 0) {
            if (errno != ENOSPC) break;
            size /= 2;  // the last pages in smaller pieces, down to the last byte
        }
    }
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}
