#include "support/faulty_sqlite_vfs.h"

#include <cstddef>

namespace qbtest {

FaultySqliteVfs* FaultySqliteVfs::active_ = nullptr;

namespace {

// Our header, then the wrapped VFS's own file object.
struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<WrappedFile*>(file)->inner;
}

const sqlite3_io_methods* InnerMethods(sqlite3_file* file) {
    return Inner(file)->pMethods;
}

int Close(sqlite3_file* file) {
    sqlite3_file* inner = Inner(file);
    return inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return InnerMethods(f)->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return InnerMethods(f)->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return InnerMethods(f)->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return InnerMethods(f)->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return InnerMethods(f)->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return InnerMethods(f)->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return InnerMethods(f)->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return InnerMethods(f)->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return InnerMethods(f)->xDeviceCharacteristics(Inner(f));
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return InnerMethods(f)->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    InnerMethods(f)->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return InnerMethods(f)->xShmUnmap(Inner(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return InnerMethods(f)->xFetch(Inner(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return InnerMethods(f)->xUnfetch(Inner(f), offset, p);
}

}  // namespace

int FaultySqliteVfs::Injected(int fullCode, int ioCode) {
    FaultySqliteVfs* self = active_;
    if (!self) return SQLITE_OK;
    int code = SQLITE_OK;
    switch (self->fault_.load()) {
        case Fault::FullDisk:
            code = fullCode;
            break;
        case Fault::IoError:
            code = ioCode;
            break;
        default:
            break;
    }
    if (code != SQLITE_OK) ++self->failures_;
    return code;
}

int FaultySqliteVfs::Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (int code = Injected(SQLITE_OK, SQLITE_IOERR_READ)) return code;
    return InnerMethods(f)->xRead(Inner(f), buffer, amount, offset);
}

int FaultySqliteVfs::Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (int code = Injected(SQLITE_FULL, SQLITE_IOERR_WRITE)) return code;
    return InnerMethods(f)->xWrite(Inner(f), buffer, amount, offset);
}

int FaultySqliteVfs::ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (int code = Injected(extend ? SQLITE_FULL : SQLITE_OK, SQLITE_IOERR_SHMMAP)) return code;
    return InnerMethods(f)->xShmMap(Inner(f), region, size, extend, out);
}

int FaultySqliteVfs::Sleep(sqlite3_vfs* vfs, int microseconds) {
    auto* self = static_cast<FaultySqliteVfs*>(vfs->pAppData);
    self->slept_ += microseconds;
    return self->base_->xSleep(self->base_, microseconds);
}

int FaultySqliteVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    static const sqlite3_io_methods methods = {
        3,
        &Close,
        &FaultySqliteVfs::Read,
        &FaultySqliteVfs::Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &FaultySqliteVfs::ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };
    auto* self = static_cast<FaultySqliteVfs*>(vfs->pAppData);
    auto* ours = reinterpret_cast<WrappedFile*>(file);
    ours->base.pMethods = nullptr;
    ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->inner->pMethods = nullptr;
    if (self->fault_.load() == Fault::CannotOpen) {
        ++self->failures_;
        return SQLITE_CANTOPEN;
    }
    int rc = self->base_->xOpen(self->base_, name, ours->inner, flags, outFlags);
    if (ours->inner->pMethods) ours->base.pMethods = &methods;
    return rc;
}

FaultySqliteVfs::FaultySqliteVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "qb-faulty";
    vfs_.szOsFile = static_cast<int>(sizeof(WrappedFile)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultySqliteVfs::Open;
    vfs_.xSleep = &FaultySqliteVfs::Sleep;
    vfs_.pNext = nullptr;
    active_ = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultySqliteVfs::~FaultySqliteVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    active_ = nullptr;
}

}  // namespace qbtest
