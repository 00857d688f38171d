/*
 * Passes the batch tool's file calls straight to POSIX ones: the results of read and write go back
 * unchanged with errno as they left it, and no state is shared between calls.
 */
#include "SistemaLote.h"

#include "ErroresSistema.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

EntornoLote::EntornoLote(int Cantidad, char** Valores)
{
    // The pointers are the caller's own, not copies, so textos_ stays empty here and the argument
    // strings must outlive this object.
    punteros_.assign(Valores, Valores + Cantidad);
    punteros_.push_back(nullptr);
}

EntornoLote::~EntornoLote() = default;

int AbrirLectura(const std::string& Ruta, std::string& Motivo)
{
    const int descriptor = ::open(Ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // Qualified because the parameter Motivo hides the function of the same name.
        Motivo = kestrova::Motivo(errno);
    }
    return descriptor;
}

void CerrarDescriptor(int Descriptor) { ::close(Descriptor); }

long long LeerDescriptor(int Descriptor, char* Destino, std::size_t Capacidad)
{
    return ::read(Descriptor, Destino, Capacidad);
}

long long EscribirDescriptor(int Descriptor, const char* Origen, std::size_t Cantidad)
{
    return ::write(Descriptor, Origen, Cantidad);
}

bool EsTerminal(int Descriptor) { return ::isatty(Descriptor) == 1; }

std::uint64_t TamanoArchivo(int Descriptor)
{
    struct stat datos {};
    return ::fstat(Descriptor, &datos) == 0 && S_ISREG(datos.st_mode) ? static_cast<std::uint64_t>(datos.st_size)
                                                                        : std::uint64_t{0};
}

bool MismoArchivo(int Fuente, int Destino)
{
    struct stat fuente {};
    struct stat destino {};
    // S_ISREG is asked after each fstat succeeds, so two descriptors on one terminal or pipe give
    // false.
    return ::fstat(Fuente, &fuente) == 0 && S_ISREG(fuente.st_mode) && ::fstat(Destino, &destino) == 0 &&
           S_ISREG(destino.st_mode) && destino.st_dev == fuente.st_dev && destino.st_ino == fuente.st_ino;
}

}  // namespace kestrova
