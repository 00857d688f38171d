#include "RenombreSinReemplazo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestrova {

int RenombrarSinReemplazar(const char* Desde, const char* Hasta)
{
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, Desde, AT_FDCWD, Hasta, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL: a file system that cannot rename without replacing.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // A hard link is refused on an existing name.
    if (::link(Desde, Hasta) == 0) {
        ::unlink(Desde);
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) {
        return errno;
    }
    // A file system without hard links either (FAT): the name is looked at
    // and then taken, which leaves a moment between the two.
    struct stat datos {};
    if (::lstat(Hasta, &datos) == 0) {
        return EEXIST;
    }
    return std::rename(Desde, Hasta) == 0 ? 0 : errno;
}

}  // namespace kestrova
