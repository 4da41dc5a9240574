#pragma once
// FolderLock: the advisory lock (flock) of the folder a file lies in, held while the
// object lives. Every game that replaces one of its files holds it for the read, the
// write and the rename, so two games saving into one folder take turns. The lock is
// on the folder itself: it leaves no lock file behind, and a rename cannot take it
// away as it would a lock on the file being replaced. The object owns the folder's
// descriptor and closes it, which lets the lock go.

#include <string>

class FolderLock {
public:
    // Locks the folder of the file at path, waiting at most kWait for a game that
    // holds it; not held when the folder cannot be opened or the wait ran out.
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // While held, a temporary file that another game left in the folder is proof that
    // its writer was killed: a writer holds the lock until its temporary is gone.
    bool held() const { return descriptor >= 0; }

private:
    int descriptor = -1;
};
