#pragma once
#include "support/TempFolder.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

// A small memory file system mounted on a fresh folder, to meet a full disk for real. Mounting needs
// root: without it (or where the machine forbids mounts) `mounted` is false and `why` says so, for the
// test to skip with.
struct SmallDisk {
    TempFolder folder;
    std::filesystem::path path = folder.path;
    bool mounted = false;
    std::string why;

    explicit SmallDisk(size_t bytes) {
        if (::geteuid() != 0) {
            why = "needs root to mount a small file system to fill";
            return;
        }
        std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("cannot mount a small file system to fill: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }

    // Takes every free byte, into a file of its own.
    void Fill() {
        int fd = ::open((path / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    // Gives the bytes back.
    void Free() {
        std::error_code ec;
        std::filesystem::remove(path / ".filler", ec);
    }
};
